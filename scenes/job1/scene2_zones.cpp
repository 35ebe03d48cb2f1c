/*
 * Turns a collider overlap into the pouring step that belongs to the ingredient carrying the
 * script, picked by object name from a small table, and offers scene data an operation that shows
 * the cement.
 */
#include "scenes/job1/scene2_zones.hpp"

#include <string_view>

#include "core/scene_script.hpp"
#include "core/sounding.hpp"
#include "platform/engine/game_object.hpp"
#include "scenes/job1/scene2_items.hpp"

namespace sc {

namespace {
constexpr std::string_view kMixerTag = "tag2";

struct Ingredient {
    std::string_view name;
    const char* step;
};
constexpr Ingredient kIngredients[] = {
    {"cement", "step2"},
    {"bucket", "step3"},
    {"bucket1", "step3a"},
    {"bal", "step4"},
};

// Names are compared whole, so "bucket1" does not match the "bucket" row. The result points into
// the static table; an unknown name gives null.
const Ingredient* ingredient_named(std::string_view name) {
    for (const Ingredient& i : kIngredients)
        if (i.name == name) return &i;
    return nullptr;
}
}  // namespace

void colider2::on_trigger_enter(GameObject& other) {
    if (other.tag() != kMixerTag) return;
    const Ingredient* ingredient = ingredient_named(object().name());
    if (!ingredient) return;
    find("Arrow").sprite().color = kHidden;
    play_cue(*this, object().position());
    // Drag script and collider are given up before the step is called.
    object().destroy_behaviour<drag2>();
    object().collider().enabled = false;
    call_step(*this, "scene2", ingredient->step);
}

const Operations& CementTopLayer::operations() const {
    static const Operations ops = Operations{}.add("bowl_cement_layer", &CementTopLayer::bowl_cement_layer);
    return ops;
}

void CementTopLayer::bowl_cement_layer() { find("cement").sprite().color = kShown; }

}  // namespace sc

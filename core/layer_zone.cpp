/*
 * Hands a carried tool over to a layer and fills that layer while the tool rests on it. Entry runs
 * take_tool and then, if the class supplies a row, the pass rule; each stay runs fill, which ends
 * in complete. The layer sprite's alpha is the only record of progress, so code that changes it
 * elsewhere also changes how many stays remain.
 */
#include "core/layer_zone.hpp"

#include <string>

#include "core/scene_script.hpp"
#include "core/sounding.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr const char* kArrow = "Arrow";
constexpr const char* kTaken = "sjasjd";

// The grip's state while a layer of that tag is spread.
struct Spreading {
    std::string_view tag;
    const char* state;
    const char* log;  // written before the state plays; nullptr = none
};
constexpr Spreading kSpreading[] = {
    {"tag1", "leftwall", "caling for animationS"},
    {"tag2", "backandfront", nullptr},
    {"tag3", "rightwall", nullptr},
    {"tag4", "smallwal", nullptr},
};

const Spreading* spreading_for(std::string_view tag) {
    for (const Spreading& s : kSpreading)
        if (s.tag == tag) return &s;
    return nullptr;
}
}  // namespace

bool LayerZone::layer_tag(std::string_view tag) { return spreading_for(tag) != nullptr; }

void LayerZone::on_trigger_enter(GameObject& other) {
    take_tool(other);
    if (const PassZone::Row* pass = pass_row()) PassZone::pass(*this, *pass, other);
}

void LayerZone::on_trigger_stay(GameObject& other) { fill(other); }

void LayerZone::take_tool(GameObject& other) {
    const Row& row = layer_row();
    const std::string& tag = object().tag();
    // With a take_tag only that exact tag gets through, even one missing from the spreading table;
    // the grip then plays no state, but the tool is still placed.
    if (row.take_tag ? tag != row.take_tag : !layer_tag(tag)) return;
    write_log(kTaken);
    if (other.name() != row.tool) return;
    // The drag goes before the tool is placed; left alive, it would pull the tool back to the
    // pointer on the next held frame.
    if (row.drag_class)
        if (Behaviour* drag = other.find_behaviour(row.drag_class)) drag->destroy();
    if (const Spreading* s = spreading_for(tag)) {
        if (s->log) write_log(s->log);
        engine().play_animator(find(row.grip), s->state);
    }
    if (row.hide_arrow_on_take) find(kArrow).sprite().color = kHidden;
    GameObject* rest = object().child(0);
    if (!rest) throw ScriptError("object \"" + object().name() + "\" has no child 0");
    Vec3 p = rest->position();
    other.set_position({p.x, p.y, 0});
}

void LayerZone::fill(GameObject& other) {
    const Row& row = layer_row();
    if (!layer_tag(object().tag()) || other.name() != row.tool) return;
    Sprite& layer = object().sprite();
    // The test precedes the step, so alpha ends slightly above 1, and that excess is how the next
    // stay recognises a full layer.
    if (layer.color.a <= 1) {
        layer.color = {1, 1, 1, layer.color.a + row.fill_step};
        Sprite& cement = find(row.cement).sprite();
        cement.color = {1, 1, 1, cement.color.a - row.fill_step};
        return;
    }
    complete(other);
}

void LayerZone::complete(GameObject& tool) {
    const Row& row = layer_row();
    GameObject& grip = find(row.grip);
    grip.animator().enabled = false;
    play_cue(*this, object().position());
    engine().rebind_animator(grip);
    find(kArrow).sprite().color = kHidden;
    tool.collider().enabled = false;
    object().collider().enabled = false;
    grip.sprite().order = row.grip_order;
    find(row.cement).sprite().order = row.cement_order;
    call_step(*this, row.scene, row.done_step);
}

}  // namespace sc

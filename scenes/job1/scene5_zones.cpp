#include "scenes/job1/scene5_zones.hpp"

#include <string_view>

#include "core/game_manager.hpp"
#include "core/sounding.hpp"
#include "platform/game_object.hpp"
#include "scenes/job1/scene5_items.hpp"

namespace sc {

namespace {
constexpr std::string_view kBrush = "brush";
constexpr std::string_view kWallTag = "tag3";
constexpr float kStroke = 0.07f;  // alpha a stroke adds; a part past 1 is finished
constexpr int kToolOrder = 32, kBrushPaintOrder = 33;
}  // namespace

void colider5::on_trigger_enter(GameObject& other) {
    if (object().name() != kBrush || other.tag() != kWallTag) return;
    Sprite& wall = other.sprite();
    if (wall.color.a <= 1) {
        const Color c = GameManager::Instance().building_color;
        wall.color = {c.r, c.g, c.b, wall.color.a + kStroke};
        find("spray").audio().play();
        return;
    }
    play_cue(*this);
    find("Arrow").sprite().color = kHidden;
    other.collider().enabled = false;
    object().collider().enabled = false;
    GameObject& tool = find("inst");
    tool.destroy_behaviour<drag5>();
    if (GameObject* c = tool.child(0)) c->sprite().order = kToolOrder;
    if (GameObject* c = object().child(0)) c->sprite().order = kBrushPaintOrder;
    if (!find("scene5").send("step4")) throw ScriptError("object \"scene5\" has no operation \"step4\"");
}

}  // namespace sc

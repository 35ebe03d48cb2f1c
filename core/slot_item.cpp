/*
 * Lets a dragged piece snap onto its silhouette. press() shows the shadow, dragged() tests the
 * distance after each move, and a hit removes the drag behaviour, so release() with its return
 * home applies only to a piece that was not placed.
 */
#include "core/slot_item.hpp"

#include "core/scene_script.hpp"
#include "core/sounding.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr float kSnap = 0.4f;
constexpr Vec3 kParked{20, 20, 0};
constexpr Color kShadow{0, 0, 0, 0.5f};
constexpr Color kGone{0, 0, 0, 0};
constexpr int kHeldOrder = 200;
constexpr int kIdleOrder = 60;
constexpr int kPlacedOrder = -1;
}  // namespace

std::string SlotItem::silhouette() const { return object().name() + "a"; }

void SlotItem::press() {
    set_color(silhouette(), kShadow);
    set_order(object(), kHeldOrder);
    play_click();
}

void SlotItem::dragged() { place_sprites(object().name(), silhouette()); }

void SlotItem::release() {
    set_color(silhouette(), kGone);
    set_order(object(), kIdleOrder);
    object().set_position(pos);
}

void SlotItem::place_sprites(const std::string& first_object, const std::string& second_object) {
    GameObject& item = find(first_object);
    GameObject& place = find(second_object);
    // Both positions are copied before the scene step runs, so the cue bursts where the silhouette
    // stood even if the step moves it.
    Vec3 a = item.position();
    Vec3 b = place.position();
    // A silhouette at x 2.0 accepts x between 1.6 and 2.4, ends excluded.
    bool near = a.x > b.x - kSnap && a.y > b.y - kSnap && a.x < b.x + kSnap && a.y < b.y + kSnap;
    if (!near) return;
    if (Behaviour* mine = item.find_behaviour(class_name())) mine->destroy();
    SceneStep step = placed_step();
    call_step(*this, step.scene, step.step);
    item.set_position(kParked);
    place.sprite().color = kShown;
    play_cue(*this, b);
    set_order(item, kPlacedOrder);
}

}  // namespace sc

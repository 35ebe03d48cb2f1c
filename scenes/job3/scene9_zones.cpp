/*
 * Takes a basket item out of the player's hands when it touches the basket: dragging ends, a tween
 * carries the item the rest of the way, and the scene's count moves on at once.
 */
#include "scenes/job3/scene9_zones.hpp"

#include <string_view>

#include "core/sounding.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"
#include "scenes/job3/scene9.hpp"
#include "scenes/job3/scene9_items.hpp"

namespace sc {

namespace {
constexpr std::string_view kItemTag = "tag1";
constexpr std::string_view kBasketTag = "tag2";

constexpr Vec3 kRim{-5.78f, -2.22f, 0};
constexpr Vec3 kInBasket{-7.02f, -2.22f, 0};
constexpr float kJumpPower = 1.5f;
constexpr int kJumps = 1;
constexpr float kJumpTime = 1;
constexpr int kOrderInBasket = 6;
}  // namespace

void colider9::on_trigger_enter(GameObject& other) {
    GameObject& item = object();
    if (item.tag() != kItemTag || other.tag() != kBasketTag) return;
    find("Arrow").sprite().color = kHidden;
    play_cue(*this, item.position());
    item.destroy_behaviour<drag9>();
    // With no collider left, the item sets off no second overlap and step2 counts it once.
    item.remove<Collider>();
    item.set_position(kRim);
    item.sprite().order = kOrderInBasket;
    // The callback runs when the jump ends, so it looks the basket up again and skips the
    // parenting if it has gone.
    Handle<GameObject> basket(&other);
    engine().tweens().jump(item, kInBasket, kJumpPower, kJumps, kJumpTime).on_complete(*this, [&item, basket] {
        if (GameObject* b = basket.get()) item.set_parent(b, true);
    });
    scene9* scene = find("scene9").get_behaviour<scene9>();
    if (!scene) throw ScriptError("object \"scene9\" has no scene9");
    scene->step2(item);
}

}  // namespace sc

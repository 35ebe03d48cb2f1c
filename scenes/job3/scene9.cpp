/*
 * One counter in the game manager drives both halves of the scene: step2 raises it for each item
 * landed and clears it at the fourth, then step3 raises it again to name the piece to present.
 * Control moves by callbacks: a timer reaches step3a through its registered name, the end of the
 * basket's tween reaches step3, and step4 either goes back to step3 or ends the scene.
 */
#include "scenes/job3/scene9.hpp"

#include <string>

#include "core/game_manager.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/tween.hpp"
#include "scenes/job3/scene9_items.hpp"

namespace sc {

namespace {

// --- The basket phase ---
constexpr int kItems = 4;
constexpr float kBasketLeavesAfter = 2;
constexpr Vec3 kBasketGone{-7.13f, -4.87f, 0};
constexpr float kBasketLeaveTime = 1;

// --- The building phase ---
constexpr int kPieces = 7;
constexpr Vec3 kLanding{-2.63f, -1.4f, 0};
constexpr float kDropTime = 1;

// --- Pulses ---
constexpr Vec3 kPulse{1.071f, 1.071f, 0};
constexpr float kPulseTime = 0.5f;

std::string item(int n) { return "item" + std::to_string(n); }
std::string piece(int n) { return "p" + std::to_string(n); }

}  // namespace

const Operations& scene9::operations() const {
    static const Operations ops = Operations{}
        .add_all(SceneScript::operations())
        .add("step1", &scene9::step1)
        .add("step3a", &scene9::step3a)
        .add("step3", &scene9::step3)
        .add("step4", &scene9::step4);
    return ops;
}

void scene9::start() {
    gm().count = 0;
    step1();
}

void scene9::step1() {
    for (int i = 1; i <= kItems; ++i) {
        pulse(item(i), kPulse, kPulseTime, 0);
        find(item(i)).add_behaviour<drag9>();
    }
}

void scene9::step2(GameObject& /*item*/) {
    gm().count += 1;
    if (gm().count != kItems) return;
    write_log("objssss");
    // Cleared before the timer starts, so that the first step3 raises 0 to 1 and presents "p1".
    gm().count = 0;
    invoke_later("step3a", kBasketLeavesAfter);
}

void scene9::step3a() {
    move("basket", kBasketGone, kBasketLeaveTime).on_complete(*this, [this] { step3(); });
}

void scene9::step3() {
    gm().count += 1;
    present<drag9a>(piece(gm().count), {.spot = kLanding, .seconds = kDropTime, .ease = &ease::out_bounce, .pulse = kPulse});
}

void scene9::step4() {
    // step3 has already counted the piece in play: at 6 it goes on to present "p7", at 7 the scene
    // ends.
    if (gm().count != kPieces) {
        step3();
        return;
    }
    write_log("step4");
    loadscene();
}

}  // namespace sc

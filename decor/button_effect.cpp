/*
 * Tilts the object once, then leaves the rocking to a tween.
 */
#include "decor/button_effect.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr float kTilt = 5;
constexpr float kOtherSide = -5;
constexpr float kDegreesPerSecond = 45;
}  // namespace

void ButtonEffect::start() {
    // Sets one end of the ping-pong. From an untilted start it spans 10 degrees, about 0.22 s each
    // way.
    object().rotate({0, 0, kTilt}, Space::Self);
    engine().arg_tweens().rotate_to(object(), {{"z", kOtherSide},
                                               {"loopType", "pingPong"},
                                               {"speed", kDegreesPerSecond},
                                               {"easeType", "linear"}});
}

}  // namespace sc

/*
 * Hands the whole swing to one tween at start.
 */
#include "decor/breathing_scale.hpp"

#include "platform/engine/engine.hpp"

namespace sc {

namespace {
// From a scale of 1 the swing covers 0.02, about 0.2 s each way at kPerSecond.
constexpr float kNarrowest = 0.98f;
constexpr float kPerSecond = 0.1f;
}  // namespace

void ArrowEffect::start() {
    engine().arg_tweens().scale_to(object(), {{"x", kNarrowest},
                                              {"loopType", "pingPong"},
                                              {"speed", kPerSecond},
                                              {"easeType", "linear"}});
}

}  // namespace sc

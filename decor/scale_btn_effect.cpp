/*
 * Hands the whole swell to the engine's arg_tweens in one call at start, so the component keeps no
 * state and needs no per-frame update of its own.
 */
#include "decor/scale_btn_effect.hpp"

#include "platform/engine/engine.hpp"

namespace sc {

namespace {
constexpr float kSwell = 1.1f;
constexpr float kTime = 0.5f;
}  // namespace

void ScaleBtnEffect::start() {
    engine().arg_tweens().scale_to(object(), {{"x", kSwell},
                                              {"y", kSwell},
                                              {"time", kTime},
                                              {"easeType", "easeOutElastic"},
                                              {"loopType", "pingPong"}});
}

}  // namespace sc

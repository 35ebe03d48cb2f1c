/*
 * Works out one absolute target at start and leaves the whole swing to the argument tweens, so no
 * per-frame update is needed here.
 */
#include "core/arrow_effects.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void BobbingEffect::start() {
    Vec3 p = object().position();
    // From (3, 1, 5), offset (0, -0.2) gives (3, 0.8, 0).
    Vec3 target{p.x + offset_.x, p.y + offset_.y, 0};
    engine().arg_tweens().move_to(object(), {{"position", target},
                                             {"easeType", "easeOutSine"},
                                             {"time", 0.5f},
                                             {"loopType", "pingPong"}});
}

}  // namespace sc

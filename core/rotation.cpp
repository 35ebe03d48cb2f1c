/*
 * Applies a small initial turn, then leaves one long linear tween to do the spinning.
 */
#include "core/rotation.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void Rotation::start() {
    object().rotate({0, 0, 5}, Space::Self);
    engine().arg_tweens().rotate_to(object(), {{"z", -15000.0f}, {"speed", 20.0f}, {"easeType", "linear"}});
}

}  // namespace sc

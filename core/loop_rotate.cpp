/*
 * Hands the object an endless linear turn about z when the component starts; no per-frame code
 * here drives it.
 */
#include "core/loop_rotate.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void LoopRotate::start() {
    object().rotate({0, 0, 0}, Space::Self);
    engine().arg_tweens().rotate_to(object(),
                                    {{"z", -1080.0f}, {"loopType", "loop"}, {"speed", 45.0f}, {"easeType", "linear"}});
}

}  // namespace sc

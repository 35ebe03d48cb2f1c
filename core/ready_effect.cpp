/*
 * Toggles the sprite between shown and hidden in an endless coroutine that waits before its first
 * change.
 */
#include "core/ready_effect.hpp"

#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr float kPhase = 0.2f;
}

void ReadyEffect::start() { start_routine(blink()); }

Routine ReadyEffect::blink() {
    for (;;) {
        co_await wait_seconds(kPhase);
        object().sprite().color = kShown;
        co_await wait_seconds(kPhase);
        object().sprite().color = kHidden;
    }
}

}  // namespace sc

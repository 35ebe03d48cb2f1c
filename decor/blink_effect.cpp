/*
 * Toggles the sprite's colour in a routine that loops without end, drawing a new random wait for
 * each state.
 */
#include "decor/blink_effect.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr float kLongestWait = 1;
}  // namespace

void BlinkEffect::start() { start_routine(flicker()); }

Routine BlinkEffect::flicker() {
    for (;;) {
        // The colour changes before the wait, so the flicker begins hidden.
        object().sprite().color = kHidden;
        time = engine().random().range(0.0f, kLongestWait);
        co_await wait_seconds(time);
        object().sprite().color = kShown;
        time = engine().random().range(0.0f, kLongestWait);
        co_await wait_seconds(time);
    }
}

}  // namespace sc

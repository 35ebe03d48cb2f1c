/*
 * Keeps a short numbered queue of sound requests and tests whether an object takes a press.
 */
#include "platform/engine/ui_sounds.hpp"

#include "platform/engine/behaviour.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void UiSounds::play(std::string clip, bool heard) {
    // Numbers go on rising after old entries drop, so readers can compare them.
    recent_.push_back({next_++, std::move(clip), heard});
    while (recent_.size() > kKept) recent_.pop_front();
}

bool takes_press(const GameObject& o) {
    if (const Collider* c = o.get<Collider>(); c && c->scene_press) return true;
    for (const auto& b : o.behaviours())
        if (b->enabled() && !b->destroying() && b->takes_press()) return true;
    return false;
}

}  // namespace sc

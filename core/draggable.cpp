#include "core/draggable.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr const char* kClick = "click";
}

Draggable::Notification::Id Draggable::Notification::add(std::function<void()> fn) {
    // Ids count up and are not reused after a removal, so an old id cannot remove a newer
    // callback.
    Id id = next_++;
    subscribers_.emplace_back(id, std::move(fn));
    return id;
}

bool Draggable::Notification::remove(Id id) {
    auto it = std::find_if(subscribers_.begin(), subscribers_.end(), [id](const auto& s) { return s.first == id; });
    if (it == subscribers_.end()) return false;
    subscribers_.erase(it);
    return true;
}

void Draggable::Notification::raise() const {
    if (subscribers_.empty()) return;
    // A copy: callbacks may change the list while it is being raised.
    const auto now = subscribers_;
    for (const auto& s : now) s.second();
}

void Draggable::start() { pos = object().position(); }

void Draggable::on_pointer_down() {
    pressed_ = true;
    carried_ = 0;
    pass_taken_ = false;
    offset = object().position() - pointer_world();
    press();
    ActionDownEvent.raise();
}

void Draggable::on_pointer_drag() {
    // Pressed before it could be dragged (the finger was already down when
    // the item was offered): picked up now, as a fresh press would be.
    if (!pressed_) {
        Handle<Behaviour> self(this);
        on_pointer_down();
        if (!self || !enabled()) return;
    }
    Vec3 p = pointer_world() + offset;
    object().set_position({p.x, p.y, 0});
    carried_ = std::max(carried_, distance(object().position(), pos));
    dragged();
    ActionMoveEvent.raise();
}

void Draggable::on_pointer_up() {
    if (!pressed_) return;   // the item was offered under a finger that never dragged it
    pressed_ = false;
    Handle<Behaviour> self(this);
    // Heard only when the item travels home from where it was let go and no
    // zone took a pass of it: a brush back from its stroke is the scene's own.
    Vec3 at = object().position();
    bool travels = std::hypot(at.x - pos.x, at.y - pos.y) > kCarriedAway && !pass_taken_;
    release();
    if (self && carried_ > kCarriedAway && distance(object().position(), pos) < 1e-3f)
        engine().ui_sounds().play(kReturnHomeSound, travels);
    ActionUpEvent.raise();
}

Vec3 Draggable::pointer_world() const {
    Vec2 at = engine().input().pointer;
    return engine().screen_to_world({at.x, at.y, screenPoint.z});
}

void Draggable::set_color(std::string_view name, Color c) const { find(name).sprite().color = c; }

void Draggable::set_order(GameObject& o, int order) { o.sprite().order = order; }

void Draggable::play_click() const { find(kClick).audio().play(); }

}  // namespace sc

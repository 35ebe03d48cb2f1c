#include "decor/drag.hpp"

#include "platform/engine.hpp"

namespace sc {

Vec3 Drag::pointer_world() const {
    Vec2 p = engine().input().pointer;
    return engine().screen_to_world({p.x, p.y, screenPoint.z});
}

void Drag::raise(const Notification& n) {
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i]) n[i]();
}

void Drag::on_pointer_down() {
    offset = object().position() - pointer_world();
    raise(ActionDownEvent);
}

void Drag::on_pointer_drag() {
    Vec3 p = pointer_world() + offset;
    object().set_position({p.x, p.y, 0});
    raise(ActionMoveEvent);
}

void Drag::on_pointer_up() {
    engine().input().cursor_visible = true;
    raise(ActionUpEvent);
}

}  // namespace sc

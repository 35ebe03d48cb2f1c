/*
 * Moves the object a little each frame, in proportion to the frame's length, so that the drift
 * covers the same distance at any frame rate.
 */
#include "decor/scroll_script.hpp"

#include "platform/engine/engine.hpp"
#include "platform/base/fields.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void ScrollScript::read_fields(const Fields& f) {
    speed = f.get_vec2("speed", speed);
    direction = f.get_vec2("direction", direction);
}

void ScrollScript::update() {
    const float dt = engine().time().delta;
    const Vec3 step{speed.x * direction.x * dt, speed.y * direction.y * dt, 0};
    GameObject& o = object();
    // Along the object's own axes: turned with it, not scaled.
    const Vec3 right = o.right();
    // The right axis turned a quarter to the left: (1, 0) gives (0, 1).
    const Vec3 up{-right.y, right.x, 0};
    o.set_position(o.position() + right * step.x + up * step.y);
}

}  // namespace sc

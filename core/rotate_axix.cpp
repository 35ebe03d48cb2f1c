/*
 * Turns an object by the pointer's angle around its screen position, less an offset taken at the
 * press.
 */
#include "core/rotate_axix.hpp"

#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/base/fields.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void RotateAxix::read_fields(const Fields& f) { baseAngle = f.get_float("baseAngle", 0); }

float RotateAxix::pointer_angle() const {
    Vec3 centre = engine().world_to_screen(object().position());
    Vec2 at = engine().input().pointer;
    return std::atan2(at.y - centre.y, at.x - centre.x) * kRadToDeg;
}

void RotateAxix::on_pointer_down() {
    write_log("123");
    Vec3 r = object().right();
    // With the pointer at 50 degrees and the object at 20, this stores 30; dragging to 80 then
    // sets 50.
    baseAngle = pointer_angle() - std::atan2(r.y, r.x) * kRadToDeg;
}

void RotateAxix::on_pointer_drag() { object().set_euler({0, 0, pointer_angle() - baseAngle}); }

}  // namespace sc

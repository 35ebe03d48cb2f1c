#pragma once
// A plain draggable: the object follows the pointer at the offset it was
// picked up at, in the plane z = 0, and stays where it is let go.

#include <functional>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace sc {

class Drag : public Behaviour {
public:
    using Notification = std::vector<std::function<void()>>;

    const char* class_name() const override { return "Drag"; }

    // Called when the pointer goes down on the object's collider: takes the pick-up offset.
    void on_pointer_down() override;
    // Called every frame while the pointer is held: follows it at z = 0.
    void on_pointer_drag() override;
    // Called when the pointer goes up: shows the cursor; the object stays.
    void on_pointer_up() override;

    Vec3 screenPoint{0, 0, 0};
    Vec3 offset{0, 0, 0};
    Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

private:
    Vec3 pointer_world() const;
    static void raise(const Notification& n);
};

}  // namespace sc

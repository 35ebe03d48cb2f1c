#pragma once
// A handle the player turns about z by dragging around it: the part of the
// object under the finger stays under the finger.

#include "platform/engine/behaviour.hpp"
#include "platform/base/math.hpp"

namespace sc {

class RotateAxix : public Behaviour {
public:
    const char* class_name() const override { return "RotateAxix"; }
    void read_fields(const Fields& f) override;

    // Called when the pointer goes down on the object's collider: remembers
    // the pointer's angle around the object relative to the object's own.
    void on_pointer_down() override;
    // Called every frame while that press is held: turns the object so that
    // the remembered angle follows the pointer.
    void on_pointer_drag() override;
    bool takes_press() const override { return true; }

    float baseAngle = 0;  // degrees

private:
    // Angle in degrees of the pointer seen from the object's position on screen.
    float pointer_angle() const;
};

}  // namespace sc

#pragma once
// Drifts its object along its own axes by speed x direction (component by
// component) units a second, for ever. With the defaults: left at 3 a second.

#include "platform/engine/behaviour.hpp"
#include "platform/base/math.hpp"

namespace sc {

class ScrollScript : public Behaviour {
public:
    const char* class_name() const override { return "ScrollScript"; }
    // Scene data: "speed" [x, y] (default [3, 0]), "direction" [x, y] (default [-1, 0]).
    void read_fields(const Fields& f) override;
    // Every frame: one frame's drift, relative to the object's own axes.
    void update() override;

    Vec2 speed{3, 0};
    Vec2 direction{-1, 0};
};

}  // namespace sc

#pragma once
// An endless spin about z in the negative direction at 45 degrees a second
// (second tweening library, linear, looping from the start angle).

#include "platform/engine/behaviour.hpp"

namespace sc {

class LoopRotate : public Behaviour {
public:
    const char* class_name() const override { return "LoopRotate"; }
    // Called once, the first frame the component is active: starts the spin.
    void start() override;
};

}  // namespace sc

#pragma once
// Flickers its sprite on and off at random: hidden for a random 0 to 1 s,
// shown for another, and so on while its object is active.

#include "platform/engine/behaviour.hpp"
#include "platform/base/routine.hpp"

namespace sc {

class BlinkEffect : public Behaviour {
public:
    const char* class_name() const override { return "BlinkEffect"; }
    // Called once, the first frame the component is active: starts the flicker.
    void start() override;

    // The wait now running, seconds.
    float time = 0;

private:
    Routine flicker();
};

}  // namespace sc

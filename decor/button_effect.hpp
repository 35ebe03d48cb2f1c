#pragma once
// Rocks its object between +5 and -5 degrees about z, endlessly, at 45
// degrees a second (second tweening library, ping-pong).

#include "platform/engine/behaviour.hpp"

namespace sc {

class ButtonEffect : public Behaviour {
public:
    const char* class_name() const override { return "ButtonEffect"; }
    // Called once, the first frame the component is active: tilts the object
    // by 5 degrees at once, then starts the rocking.
    void start() override;
};

}  // namespace sc

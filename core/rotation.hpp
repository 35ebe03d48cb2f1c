#pragma once
// A slow spin: turns its object by 5 degrees at once, then towards -15000
// degrees about z at 20 degrees a second (second tweening library, linear).

#include "platform/engine/behaviour.hpp"

namespace sc {

class Rotation : public Behaviour {
public:
    const char* class_name() const override { return "Rotation"; }
    // Called once, the first frame the component is active: starts the spin.
    void start() override;
};

}  // namespace sc

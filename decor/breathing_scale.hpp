#pragma once
// `ArrowEffect`, as scene data names it: a gentle breathing of its object
// (not one of the hint arrows of core/arrow_effects). The x scale swings
// between its start value and 0.98 at 0.1 a second (second tweening
// library, ping-pong, linear).

#include "platform/engine/behaviour.hpp"

namespace sc {

class ArrowEffect : public Behaviour {
public:
    const char* class_name() const override { return "ArrowEffect"; }
    // Called once, the first frame the component is active: starts the swing.
    void start() override;
};

}  // namespace sc

#pragma once
// An endless springy swell of its object to 1.1 in x and y and back, half a
// second each way (second tweening library, easeOutElastic, ping-pong).

#include "platform/engine/behaviour.hpp"

namespace sc {

class ScaleBtnEffect : public Behaviour {
public:
    const char* class_name() const override { return "ScaleBtnEffect"; }
    // Called once, the first frame the component is active: starts the swell.
    void start() override;
};

}  // namespace sc

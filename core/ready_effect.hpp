#pragma once
// Blinks its object's sprite: 0.2 s as the scene data left it, then shown
// 0.2 s, hidden 0.2 s, and so on, on game time. Deactivating the object ends
// the blink for good.

#include "platform/engine/behaviour.hpp"

namespace sc {

class ReadyEffect : public Behaviour {
public:
    const char* class_name() const override { return "ReadyEffect"; }
    // Called once, the first frame the component is active: starts the blink.
    void start() override;

private:
    Routine blink();
};

}  // namespace sc

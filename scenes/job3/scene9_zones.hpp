#pragma once
// Scene 9's zone behaviour: `colider9`, on each basket item, drops the item
// into the basket the moment the two touch.

#include "platform/engine/behaviour.hpp"

namespace sc {

// On "item1".."item4" (tagged "tag1"). When the basket (tagged "tag2")
// enters this item's collider, in this order: "Arrow" hides; the cue plays;
// the item stops being draggable (drag9 and its collider go, so its pulse
// stays paused and no release follows); it is set at the basket's rim
// (-5.78, -2.22) at sorting order 6 and jumps into the basket (-7.02, -2.22)
// in 1 s, after which it is the basket's child, where it stands, and travels
// with it; and, without waiting for the jump, scene9's step2 counts it.
class colider9 : public Behaviour {
public:
    const char* class_name() const override { return "colider9"; }
    // Called by the engine at the physics step in which `other` began to overlap.
    void on_trigger_enter(GameObject& other) override;
};

}  // namespace sc

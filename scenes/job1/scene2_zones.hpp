#pragma once
// Scene 2's zone behaviours: `colider2`, on each ingredient, hands the
// ingredient over to the scene when it reaches the mixer opening, and
// `CementTopLayer`, which scene data may call to show the cement sack.

#include "platform/engine/behaviour.hpp"

namespace sc {

// On "cement", "bucket", "bucket1" and "bal". When the mixer opening (tagged
// "tag2") enters this ingredient's collider: "Arrow" hides, the cue plays,
// the ingredient stops being draggable, its collider goes off so that it
// cannot trigger again, and scene2 pours it (step2, step3, step3a, step4).
// Anything else entering, or this script on another object, does nothing.
class colider2 : public Behaviour {
public:
    const char* class_name() const override { return "colider2"; }
    // Called by the engine at the physics step in which `other` began to overlap.
    void on_trigger_enter(GameObject& other) override;
};

// Publishes "bowl_cement_layer": shows the sprite of "cement" (1, 1, 1, 1).
// No script calls it; it is there for scene data such as an animation event.
class CementTopLayer : public Behaviour {
public:
    const char* class_name() const override { return "CementTopLayer"; }
    const Operations& operations() const override;
    void bowl_cement_layer();
};

}  // namespace sc

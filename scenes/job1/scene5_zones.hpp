#pragma once
// Scene 5's zone `colider5`, on "brush" for the whole scene: the brush paints
// the wall part it rubs over.

#include "platform/behaviour.hpp"

namespace sc {

// When a wall part (tagged "tag3") enters the brush's trigger: while its
// stored alpha is at most 1 it takes the building colour 0.07 more opaque
// and "spray" plays (a stroke); the first entry after that finishes it: the
// cue plays, "Arrow" hides, the wall part's and the brush's colliders go
// off, the tool "inst" stops being draggable, its sorting orders go back
// (32 and 33) and scene5's step4 moves it on. Anything else does nothing.
class colider5 : public Behaviour {
public:
    const char* class_name() const override { return "colider5"; }
    // Called by the engine at the physics step in which `other` began to overlap.
    void on_trigger_enter(GameObject& other) override;
};

}  // namespace sc

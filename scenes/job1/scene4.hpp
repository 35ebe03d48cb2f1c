#pragma once
// Job 1, third scene: the walls are covered. Eight cement layers are spread
// with the trowel, two on each of four wall parts; after every second layer
// the sprayer "kandi" comes in and is passed over that wall part until it is
// fully sprayed. "next" leads to "scene5".
//
// A turn, in the order it happens (its values are a row of kTurns):
//   step1   odd turns: the camera goes to the wall part's station
//   step2   the grip pulses and can be pressed
//   btn     the grip loads the trowel ("toplayer"); step3 0.5 s later
//   step3   the trowel can be carried onto the turn's layer (colider4 fills
//           it and calls step4)
//   step4   the trowel goes back to the wall part's work spot
//   step5   after the first layer of a part the next turn; after the second
//   step6   bowl and trowel move on to the next part, the sprayer comes in
//           and pulses; every entry into the wall part sprays it (colider4,
//           on the sprayer, calls step7 once the part is full)
//   step7   the sprayer leaves
//   step8   the next turn, or after the fourth part "step8 else" and "next"

#include "core/scene_script.hpp"

namespace sc {

class scene4 : public SceneScript {
public:
    scene4() : SceneScript({.next_scene = "scene5", .showcase = {{-2.4f, -5.5f}, {10.0f, 6.1f}}}) {}
    const char* class_name() const override { return "scene4"; }
    const Operations& operations() const override;

    // When the scene starts: the turn counters go to 0, then step1.
    void start() override;

    void step1();
    void step2();
    void btn();
    void step3();
    void step4();
    void step5();
    void step6();
    void step7();
    void step8();

private:
    void sprayer_in();
    void sprayer_ready();
};

}  // namespace sc

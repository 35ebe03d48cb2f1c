#pragma once
// Job 1, second scene: the walls. Nineteen wall pieces are laid one a turn;
// before fourteen of them the player presses the grip of the trowel (it
// scoops mortar from the bowl), carries the trowel onto the turn's mortar
// layer, which fills while the trowel spreads it, and then drags the wall
// piece onto its place. "next" leads to "scene4".
//
// A turn, in the order it happens (its values are a row of kTurns):
//   step1   the camera goes to the turn's station
//   step2   bowl and trowel go to the turn's work spot; the grip pulses and
//           can be pressed (a turn without a layer goes straight to step3)
//   btn     the grip loads the trowel ("toplayer"); step3 0.5 s later
//   step3   the next piece: with a layer, the trowel can be carried onto it
//           (colider3 fills it and calls step4); without, step5 at once
//   step4   the trowel goes back beside the bowl
//   step5   the wall piece comes in and can be dragged onto its silhouette
//   step6   the piece is placed (drag3a calls it): the next turn, or after
//           the nineteenth piece "loadscene" and "next" pulses

#include "core/scene_script.hpp"

namespace sc {

class scene3 : public SceneScript {
public:
    scene3() : SceneScript({.next_scene = "scene4", .showcase = {{4.8f, -6.0f}, {18.3f, 5.0f}}}) {}
    const char* class_name() const override { return "scene3"; }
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

private:
    void tools_to_work_spot();
};

}  // namespace sc

#pragma once
// Job 2, second scene: twenty-two pieces are set into their places, and
// between the fourth and the fifth piece four walls are plastered and
// sprayed; "next" then leads to "scene10".
//
// The camera pans between two stations, left (x -2.63) and right (x 4.78).
// Pieces drop in at the station they belong to; pieces 4, 8, 12 and 16 to
// 22 belong to the right.
//
// The chain of steps, in the order they happen:
//   start  "p1".."p4" take the building colour, the counters are 0 -> step
//   step   pieces 1 to 4: the next piece drops in and pulses (the camera pans right for piece 4)
//   step2  a piece of the first four is placed: the next one, or the wall turns after the fourth
//   step3  a wall turn: bowl and tool come to the turn's work spot (the camera pans right for turn 4)
//   step4  the grip "handle" pulses and can be tapped
//   btn    the grip loads the tool -> step5 0.5 s later
//   step5  the tool and the turn's layer zone are armed (the layer zone fills and calls step6)
//   step6  bowl and tool go -> step7
//   step7  the sprayer comes in, armed with the turn's wall part (the sprayer calls step8)
//   step8  the sprayer goes -> step9
//   step9  the next turn, or back to the left station for the last pieces
//   step10 pieces 5 to 22: the next piece drops in and pulses
//   step11 a piece of the last eighteen is placed: the camera comes back, the next one, or the end
//   loadscene  "next" pulses; nxt_btn loads "scene10" (step12 runs it too, for a control)

#include "core/scene_script.hpp"

namespace sc {

class scene8 : public SceneScript {
public:
    scene8() : SceneScript({.next_scene = "scene10"}) {}
    const char* class_name() const override { return "scene8"; }
    const Operations& operations() const override;

    // When the scene starts: the building is coloured, count, camera_count
    // and counter are 0, then step.
    void start() override;

    // --- Pieces 1 to 4 ---
    void step();
    void step2();

    // --- The wall turns ---
    void step3();
    void step4();
    void btn();
    void step5();
    void step6();
    void step7();
    void step8();
    void step9();

    // --- Pieces 5 to 22 ---
    void step10();
    void step11();
    void step12();

    // Whether the piece presented `camera_count`-th in its phase makes the
    // camera pan right first (phase 1: the 4th; phase 3: the 4th, 8th and
    // 12th), and whether it drops in at the right station (those, and in
    // phase 3 every piece after the 12th).
    static bool pans_right_first(int camera_count, bool last_phase);
    static bool drops_right(int camera_count, bool last_phase);

private:
    void drop_piece(bool last_phase);
    void sprayer_ready();
};

}  // namespace sc

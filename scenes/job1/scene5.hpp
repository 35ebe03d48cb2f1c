#pragma once
// Job 1, fourth scene: the child picks the building's colour from four paint
// pots, then paints its four wall parts with a brush while the camera moves
// from wall to wall; "next" leads to "scene6".
//
// The chain of steps, in the order they happen:
//   start   the palette is written again, the pots show their colours, the
//           chooser panel `bg1` opens -> step1: the pots can be pressed
//   chooser (every frame while `star`): a pressed pot shows its colour on
//           the preview "resort", stores it under "building_color" and lights
//           the confirm button "cont"; "cont" closes the chooser: the brush's
//           paint takes the colour, the wall parts take it at alpha 0 -> step2
//   step2   the camera moves to the next wall (1 s) -> step3
//   step3   the brush pulses and can be tapped (`star1`)
//   btn1    the brush dips (its "brushing" state); 0.5 s later -> step3a
//   step3a  the tool "inst" can be carried and the wall part "p"+count
//           painted (drag5 on "inst", colider5 on "brush")
//   step4   the wall part is finished: the tool and its paint move on (1 s)
//           -> step2, or after the fourth wall -> loadscene; nxt_btn loads "scene6"

#include "core/scene_script.hpp"
#include "platform/base/fields.hpp"

namespace sc {

class scene5 : public SceneScript {
public:
    scene5() : SceneScript({.next_scene = "scene6", .showcase = {{-5.6f, -5.5f}, {15.6f, 4.6f}}}) {}
    const char* class_name() const override { return "scene5"; }
    const Operations& operations() const override;

    // `bg1` names the chooser panel.
    void read_fields(const Fields& f) override;
    // When the scene starts: camera_count and count go to 0, the chooser
    // opens, the palette is written again and shown on the pots, then step1.
    void start() override;

    float r = 0, g = 0, b = 0;  // scratch for writing the palette
    ObjectRef bg1;              // the chooser panel
    bool star = true;           // the chooser is open
    bool star1 = false;         // the brush waits for a tap

    void step1();
    void step2();
    void step3();
    void btn1();
    void step3a();
    void step4();

protected:
    // A press this frame goes to the chooser while it is open, then to the
    // brush while it waits for a tap.
    void per_frame() override;

private:
    void press_chooser(Vec3 at);
    void choose(int colour);
    void confirm();
    void press_brush(Vec3 at);
};

}  // namespace sc

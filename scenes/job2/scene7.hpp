#pragma once
// Job 2, first scene: six trips of the crane truck. Each trip the truck
// drives in to its waiting place; the player holds the drive button
// "crain_btn" to take it to the trip's point "point"+N (letting go stops it
// where it is); at the point the cue plays and the crane button "btn1" is
// offered; its tap works the arm "back_handle", whose animation hides the
// trip's heap "part"+N and shows the "mud" in the bucket; 3 s later the
// truck drives out. After the sixth trip "next" leads to "scene8". Every
// move is a request to the second tweening library, at a speed.
//
// The camera follows the truck between three stations (per frame), and a
// release of the pointer anywhere stops the truck while the drive button is
// live, also when the finger slid off the button.
//
// The chain of steps, per trip:
//   step1          mud hidden, the truck drives in; the drive button shows, pulses and is live
//   btn_rightdown  (press on "crain_btn") the truck drives on to "point"+count
//   btn_up         (release over it, or anywhere: the safety net) the truck stops
//   jeckcall       arrived: cue; the drive button is off, the crane button pulses
//   crane_operate  (tap on "btn1") the arm works; step2 after 3 s
//   step2          cue; the arm rests; the truck drives out -> step1, or step3 after trip 6
//   step3          engine sounds stop -> loadscene ("btn1" and "crain_btn" hidden)

#include "core/scene_script.hpp"

namespace sc {

class GameObject;

class scene7 : public SceneScript {
public:
    scene7()
        : SceneScript({.next_scene = "scene8", .hide = {"btn1", "crain_btn"}}, OrientationRule::Inherit) {}
    const char* class_name() const override { return "scene7"; }
    const Operations& operations() const override;

    // When the scene starts: the building is coloured, count is 0, the truck
    // and its wheels are found, then step1.
    void start() override;

    void step1();
    void btn_rightdown();
    void btn_up();
    void jeckcall();
    void crane_operate();
    void step2();
    void step3();

    // The camera's target x for a truck at `truck_x`; false at exactly the
    // boundary between the right and the middle station (no request then).
    static bool camera_station(float truck_x, float& station_x);

    GameObject* crain = nullptr;
    GameObject* tyre1 = nullptr;
    GameObject* tyre2 = nullptr;
    bool check = false;  // the drive button is live: from step1 until the truck arrives

protected:
    // The safety net, then the camera station.
    void per_frame() override;

private:
    void turn_tyres(float z);
    void stop_truck();
    void pulse_button(GameObject& button);
};

// The crane arm's animation calls calling_fucntion once per operation (an
// animation event of "crainoperation"): the trip's heap "part"+count is
// hidden and the "mud" in the bucket shows.
class crainsoperational : public Behaviour {
public:
    const char* class_name() const override { return "crainsoperational"; }
    const Operations& operations() const override;

    void calling_fucntion();
};

}  // namespace sc

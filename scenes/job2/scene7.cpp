/*
 * Plays a loop of trips in which control passes largely by name: a drive's "oncomplete" entry or a
 * delayed call names the next step, so those strings must match the ones registered in
 * operations(). The manager's count holds the trip number from one step1 to the next, and picks
 * the trip's point, its heap and the way out of the loop. The flag check separates the part of a
 * trip where a release may stop the truck from the part where it must not. Camera following runs
 * beside this chain, in per_frame.
 */
#include "scenes/job2/scene7.hpp"

#include <string>

#include "core/game_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {

// --- The truck's drives (second tweening library, units a second) ---
constexpr float kWaitX = -10.98f;      // where each trip's drive-in stops
constexpr float kGoneX = -15.85f;      // where each drive-out ends, out of view
constexpr float kDriveY = -0.31f;
constexpr float kDriveSpeed = 3;
constexpr int kTrips = 6;
// Where each trip's cheers burst: at the truck come in, at the bucket loaded.
constexpr const char* kTruckBody = "crain_body";
constexpr const char* kBucket = "bucket";

// --- Wheels: rotateTo towards the angle at a speed, looping ---
constexpr float kWheelsForward = -1080;
constexpr float kWheelsBack = 1080;
constexpr float kWheelSpeed = 70;

// --- Buttons ---
constexpr float kPulse = 1.07f;
constexpr float kPulseTime = 0.5f;
constexpr float kPulseDelay = 0.5f;
// step2 waits for this time, not for the animation's end, and then switches the animator off; the
// event that empties the heap and fills the bucket has to fire within these 3 s.
constexpr float kArmTime = 3;          // from the crane button's tap to the drive-out

// --- Camera stations by the truck's x ---
constexpr float kRightEdge = 0.29f;    // above: the right station
constexpr float kLeftEdge = -3.55f;    // at or below: the left station
constexpr float kRightStation = 4.78f;
constexpr float kMiddleStation = 0.5f;
constexpr float kLeftStation = -4.78f;
constexpr float kCameraY = 0;
constexpr float kCameraTime = 1;

const std::string kLinear = "linear";

}  // namespace

const Operations& scene7::operations() const {
    static const Operations ops = Operations{}
        .add_all(SceneScript::operations())
        .add("step1", &scene7::step1)
        .add("btn_rightdown", &scene7::btn_rightdown)
        .add("btn_up", &scene7::btn_up)
        .add("jeckcall", &scene7::jeckcall)
        .add("crane_operate", &scene7::crane_operate)
        .add("step2", &scene7::step2)
        .add("step3", &scene7::step3);
    return ops;
}

void scene7::start() {
    colour_building();
    // step1 adds 1 before count is used, so the first trip reads "point1" and "part1".
    gm().count = 0;
    // The three pointers are set before step1 runs, because step1 sets check, and from then on a
    // release reaches stop_truck, which dereferences them.
    crain = &find("crain");
    tyre1 = &find("tire1");
    tyre2 = &find("tire2");
    step1();
}

// ------------------------------------------------------------ a trip

void scene7::step1() {
    hide("mud");
    // step2 set the wheels looping for the drive-out of the trip before, and that loop ends here.
    engine().arg_tweens().stop(find("tire1"));
    engine().arg_tweens().stop(find("tire2"));
    engine().arg_tweens().move_to(find("crain"), {{"x", kWaitX},
                                                  {"y", kDriveY},
                                                  {"speed", kDriveSpeed},
                                                  {"easeType", kLinear},
                                                  {"oncomplete", ""},
                                                  {"oncompletetarget", &object()}});
    enable_sprite("crain_btn", true);
    GameObject& drive = find("crain_btn");
    // Lifts the pause that jeckcall left on this button in the trip before; on the first trip
    // there is none.
    engine().arg_tweens().resume(drive);
    pulse_button(drive);
    gm().count += 1;
    enable_button("crain_btn", true);
    check = true;
}

// The move starts from wherever the truck stands, so a press after a release resumes the trip. As
// it is given a speed, its time follows the distance: 6 units left take 2 s, 3 units take 1 s.
void scene7::btn_rightdown() {
    const Vec3 point = find("point" + std::to_string(gm().count)).position();
    engine().arg_tweens().move_to(*crain, {{"x", point.x},
                                           {"y", point.y},
                                           {"speed", kDriveSpeed},
                                           {"easeType", kLinear},
                                           {"oncomplete", "jeckcall"},
                                           {"oncompletetarget", &object()}});
    turn_tyres(kWheelsForward);
    drive_sounds();
}

void scene7::btn_up() {
    stop_truck();
    idle_sounds();
}

void scene7::jeckcall() {
    idle_sounds();
    cue(kTruckBody);
    // From here a release no longer reaches btn_up through per_frame. Were check still true,
    // letting go during the drive-out would stop that move, its completion would not come, and
    // neither step1 nor step3 would follow.
    check = false;
    enable_button("crain_btn", false);
    engine().arg_tweens().stop(find("crain"));
    engine().arg_tweens().stop(find("tire1"));
    engine().arg_tweens().stop(find("tire2"));
    engine().arg_tweens().pause(find("crain_btn"));
    enable_button("btn1", true);
    GameObject& crane = find("btn1");
    pulse_button(crane);
    engine().arg_tweens().resume(crane);
}

void scene7::crane_operate() {
    GameObject& crane = find("btn1");
    engine().arg_tweens().pause(crane);
    play_sound("crain_operatess");
    // One tap must schedule step2 once; a second tap would send the truck out twice.
    enable_button("btn1", false);
    GameObject& arm = find("back_handle");
    arm.animator().enabled = true;
    engine().play_animator(arm, "crainoperation");
    invoke_later("step2", kArmTime);
}

void scene7::step2() {
    cue(kBucket);
    GameObject& arm = find("back_handle");
    arm.animator().enabled = false;
    engine().rebind_animator(arm);
    drive_sounds();
    turn_tyres(kWheelsBack);
    // count still holds the current trip here: at 5 the drive-out leads to step1, which makes it
    // 6; at 6 it leads to step3.
    const bool last = gm().count == kTrips;
    engine().arg_tweens().move_to(find("crain"), {{"x", kGoneX},
                                                  {"y", kDriveY},
                                                  {"speed", kDriveSpeed},
                                                  {"easeType", kLinear},
                                                  {"oncompletetarget", &object()},
                                                  {"oncomplete", last ? "step3" : "step1"}});
}

void scene7::step3() {
    stop_sound("truck_move");
    stop_sound("truck_standing");
    loadscene();
}

// ------------------------------------------------------------ every frame

bool scene7::camera_station(float truck_x, float& station_x) {
    // The waiting place at x -10.98 gives -4.78, a truck at 0 gives 0.5, and one at 2 gives 4.78.
    // The left edge itself belongs to the left station.
    if (truck_x > kRightEdge) station_x = kRightStation;
    else if (truck_x > kLeftEdge && truck_x < kRightEdge) station_x = kMiddleStation;
    else if (truck_x <= kLeftEdge) station_x = kLeftStation;
    else return false;  // exactly on the right edge
    return true;
}

void scene7::per_frame() {
    // Handled before the station, since the early return below would otherwise skip a release that
    // falls in the same frame.
    if (engine().input().pointer_up && check) {
        write_log("tryed");
        btn_up();
    }
    float station = 0;
    if (!camera_station(find("crain").position().x, station)) return;
    GameObject* cam = engine().main_camera();
    if (!cam) throw ScriptError("scene \"scene7\" has no camera");
    engine().arg_tweens().move_to(*cam,
                                  {{"x", station}, {"y", kCameraY}, {"time", kCameraTime}, {"easeType", kLinear}});
}

// ------------------------------------------------------------ small acts

// The tyres turn towards angle z at the wheels' speed, looping (second
// tweening library), until stopped.
void scene7::turn_tyres(float z) {
    for (GameObject* wheel : {tyre1, tyre2})
        engine().arg_tweens().rotate_to(*wheel, {{"z", z},
                                                 {"speed", kWheelSpeed},
                                                 {"loopType", "loop"},
                                                 {"easeType", kLinear},
                                                 {"oncomplete", ""}});
}

void scene7::stop_truck() {
    engine().arg_tweens().stop(*crain);
    engine().arg_tweens().stop(*tyre1);
    engine().arg_tweens().stop(*tyre2);
}

void scene7::pulse_button(GameObject& button) {
    engine().arg_tweens().scale_to(button, {{"x", kPulse},
                                            {"y", kPulse},
                                            {"time", kPulseTime},
                                            {"delay", kPulseDelay},
                                            {"loopType", "loop"}});
}

// ------------------------------------------------------------ the arm's animation event

const Operations& crainsoperational::operations() const {
    static const Operations ops = Operations{}.add("calling_fucntion", &crainsoperational::calling_fucntion);
    return ops;
}

void crainsoperational::calling_fucntion() {
    // Runs while the arm works, between crane_operate and step2, so count is still this trip's: in
    // trip 3 it empties "part3".
    find("part" + std::to_string(GameManager::Instance().count)).sprite().color = kHidden;
    find("mud").sprite().color = kShown;
}

}  // namespace sc

/*
 * Runs the ten item fittings as a chain of callbacks: step1 pans the camera, the end of the pan
 * calls step2 to present an item, and the placed item calls step3 to choose what follows. The
 * state between steps is two counters in the game manager, count for the current item and
 * camera_count for the current stop. Both are raised before they are used, so start has to zero
 * them before it calls step1.
 */
#include "scenes/job1/scene6.hpp"

#include <string>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "scenes/job1/scene6_items.hpp"

namespace sc {

namespace {

// --- Camera stops along the building ---
struct CameraStop {
    Vec3 at;
    float seconds;
};
constexpr CameraStop kCameraStops[] = {
    {{-0.63f, -1.37f, -10}, 2},  // item 1
    {{8.1f, -1.37f, -10}, 3},    // items 2..6
    {{3.97f, 0.75f, -10}, 3},    // items 7..10
};

// --- Where the items land, by the first item of each group ---
struct Landing {
    int first_item;
    Vec3 spot;
};
constexpr Landing kLandings[] = {
    {1, {-2.21f, -2.83f, 0}},
    {2, {8.33f, -2.97f, 0}},
    {7, {4.03f, -0.76f, 0}},
};
constexpr float kDropTime = 1;
constexpr Vec3 kItemPulse{0.571f, 0.571f, 0};  // over 0.5 s, endless, after 0.5 s

// What follows a fitted item.
constexpr int kLastItem = 10;
bool camera_moves_on_after(int item) { return item == 1 || item == 6; }

// The last row whose first_item is not above the item wins, so kLandings must stay in ascending
// order. Item 6 matches rows 1 and 2 and lands at x 8.33; item 7 also matches the third and lands
// at x 4.03.
Vec3 landing_spot(int item) {
    Vec3 spot = kLandings[0].spot;
    for (const Landing& l : kLandings)
        if (item >= l.first_item) spot = l.spot;
    return spot;
}

}  // namespace

const Operations& scene6::operations() const {
    static const Operations ops = Operations{}
        .add_all(SceneScript::operations())
        .add("step1", &scene6::step1)
        .add("step2", &scene6::step2)
        .add("step3", &scene6::step3);
    return ops;
}

void scene6::start() {
    colour_building();
    gm().count = 0;
    gm().camera_count = 0;
    step1();
}

void scene6::step1() {
    write_log("camera count:" + std::to_string(gm().camera_count));
    write_log("count:" + std::to_string(gm().count));
    gm().camera_count += 1;
    const int stop = gm().camera_count;
    // Stops count from 1 and the table from 0; without this check a fourth call would read past
    // the end of kCameraStops.
    if (stop < 1 || stop > int(std::size(kCameraStops)))
        throw ScriptError("scene6 has no camera stop " + std::to_string(stop));
    const CameraStop& s = kCameraStops[stop - 1];
    move_camera(s.at, s.seconds).on_complete(*this, [this] { step2(); });
}

void scene6::step2() {
    gm().count += 1;
    const int n = gm().count;
    present<drag6>("item" + std::to_string(n), {.spot = landing_spot(n), .seconds = kDropTime, .ease = &ease::out_bounce,
                                                .pulse = kItemPulse});
}

void scene6::step3() {
    const int n = gm().count;
    // Tested first because items 1 and 6 are also below kLastItem and would otherwise go on
    // without the pan.
    if (camera_moves_on_after(n)) step1();
    else if (n < kLastItem) step2();
    else loadscene();
}

}  // namespace sc

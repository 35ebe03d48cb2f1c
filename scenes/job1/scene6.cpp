#include "scenes/job1/scene6.hpp"

#include <string>

#include "core/turn_table.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"
#include "scenes/job1/scene6_items.hpp"

namespace sc {

namespace {

// --- Camera stops along the building, and where each group's items land ---
constexpr Spot kStopLeft{-0.63f, -1.37f}, kStopRight{8.1f, -1.37f}, kStopHigh{3.97f, 0.75f};
constexpr Spot kLandLeft{-2.21f, -2.83f}, kLandRight{8.33f, -2.97f}, kLandHigh{4.03f, -0.76f};
constexpr float kCameraZ = -10;

// --- The items, a turn an item: the first of a group takes the camera to
// its stop first; the scene completes after the last ---
constexpr Turn kTurns[] = {
    {.camera = kStopLeft, .piece = kLandLeft, .camera_time = 2},    // item 1
    {.camera = kStopRight, .piece = kLandRight, .camera_time = 3},  // items 2..6
    {.piece = kLandRight},
    {.piece = kLandRight},
    {.piece = kLandRight},
    {.piece = kLandRight},
    {.camera = kStopHigh, .piece = kLandHigh, .camera_time = 3},    // items 7..10
    {.piece = kLandHigh},
    {.piece = kLandHigh},
    {.piece = kLandHigh},
};
constexpr TurnTable kItems{kTurns};
constexpr float kDropTime = 1;
constexpr Vec3 kItemPulse{0.571f, 0.571f, 0};  // over 0.5 s, endless, after 0.5 s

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
    const Turn& first = kItems[gm().count + 1];
    move_camera(first.camera.at(kCameraZ), first.camera_time).on_complete(*this, [this] { step2(); });
}

void scene6::step2() {
    gm().count += 1;
    const int n = gm().count;
    present<drag6>(numbered("item", n), {.spot = kItems[n].piece.at(), .seconds = kDropTime, .ease = &ease::out_bounce,
                                         .pulse = kItemPulse});
}

void scene6::step3() {
    const int next = gm().count + 1;
    if (!kItems.has(next)) loadscene();
    else if (kItems[next].camera) step1();
    else step2();
}

}  // namespace sc

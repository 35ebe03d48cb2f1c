/*
 * Runs eight cement layers in pairs, with a spray turn closing each pair. Which optional values a
 * table row holds decides the path: a camera makes step1 move the view, a part makes step5 go on
 * to the sprayer instead of the next turn. In the game manager, camera_count and count follow the
 * layers and counter follows the sprayed parts. The tool and sprayer moves run one after another,
 * each started by the completion of the one before.
 */
#include "scenes/job1/scene4.hpp"

#include <string>

#include "core/game_manager.hpp"
#include "core/turn_table.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/tween.hpp"
#include "scenes/job1/scene4_items.hpp"

namespace sc {

namespace {

constexpr float kCameraZ = -10;
constexpr int kLastTurn = 8;
constexpr Vec3 kSprayerPulse{1.07f, 1.07f, 0};
constexpr float kSprayerPulseTime = 1;
// Below the view, 4:3 included, of every station it leaves from.
constexpr Vec3 kSprayerGone{4.47f, -9, 0};

// Camera stations, one a wall part, and the trowel's spot at each part.
constexpr Spot kLowLeft{1.59f, -1.37f}, kLowRight{8.1f, -1.37f};
constexpr Spot kHighLeft{3.97f, 0.75f}, kHighRight{9.54f, 0.75f};
constexpr Spot kToolLowLeft{5.35f, -2.73f}, kToolLowRight{11.82f, -2.73f};
constexpr Spot kToolHighLeft{8, 1.59f}, kToolHighRight{13.73f, 1.52f};

// One row a layer. The first layer of a part moves the camera there; the
// second ends in a spray turn: bowl and trowel on to the next part's spot,
// the sprayer in beside this part.
constexpr Turn first_layer(Spot camera, int layer, Spot tool_back) {
    return {.camera = camera, .layer = layer, .tool_back = tool_back};
}
constexpr Turn second_layer(int layer, Spot tool_back, Spot bowl, Spot tool, Spot sprayer, int part) {
    // The camera stays unset, which step1 reads as "keep the view".
    return {.bowl = bowl, .tool = tool, .layer = layer, .tool_back = tool_back, .sprayer = sprayer, .part = part};
}

// The tool spot in a second row must be the tool_back of the next two rows: row 2 sends the trowel
// to kToolLowRight, and rows 3 and 4 return it there.
constexpr Turn kTurns[kLastTurn] = {
    first_layer(kLowLeft, 1, kToolLowLeft),
    second_layer(2, kToolLowLeft, {10.48f, -4.12f}, kToolLowRight, {5.49f, -3.69f}, 1),
    first_layer(kLowRight, 3, kToolLowRight),
    second_layer(4, kToolLowRight, {6.66f, 0.2f}, kToolHighLeft, {10.48f, -2.72f}, 2),
    first_layer(kHighLeft, 5, kToolHighLeft),
    second_layer(6, kToolHighLeft, {12.82f, 0.2f}, kToolHighRight, {6.48f, 0.77f}, 3),
    first_layer(kHighRight, 7, kToolHighRight),
    second_layer(8, kToolHighRight, {10.48f, -4.12f}, kToolLowRight, {12.46f, 0.77f}, 4),
};
constexpr TurnTable kTable{kTurns};

}  // namespace

const Operations& scene4::operations() const {
    static const Operations ops = Operations{}
        .add_all(SceneScript::operations())
        .add("step1", &scene4::step1)
        .add("step2", &scene4::step2)
        .add("btn", &scene4::btn)
        .add("step3", &scene4::step3)
        .add("step4", &scene4::step4)
        .add("step5", &scene4::step5)
        .add("step6", &scene4::step6)
        .add("step7", &scene4::step7)
        .add("step8", &scene4::step8);
    return ops;
}

void scene4::start() {
    gm().camera_count = 0;
    gm().count = 0;
    gm().counter = 0;
    step1();
}

void scene4::step1() {
    write_log("camera count:" + std::to_string(gm().camera_count));
    write_log("count:" + std::to_string(gm().count));
    // Raised in turns without a camera move too, so that it stays level with count, which step3
    // raises once a turn.
    gm().camera_count += 1;
    const Turn& t = kTable[gm().camera_count];
    if (!t.camera) {
        step2();
        return;
    }
    move_camera(t.camera.at(kCameraZ)).on_complete(*this, [this] { step2(); });
}

void scene4::step2() { grip_ready(GripOrder::PulseThenRestart); }

void scene4::btn() { grip_pressed("step3"); }

void scene4::step3() {
    reset_animator("handle");
    gm().count += 1;
    arm_tool<drag4>(kTable[gm().count].layer);
}

void scene4::step4() {
    move("inst", kTable[gm().count].tool_back.at()).on_complete(*this, [this] { step5(); });
}

void scene4::step5() {
    // Count 1 has no part and goes straight to step1; count 2 has part 1 and goes to step6.
    if (kTable[gm().count].part) {
        step6();
        return;
    }
    step1();
}

void scene4::step6() {
    const Turn& t = kTable[gm().count];
    move("bowl", t.bowl.at(), 1, &ease::out_quad);
    // The sprayer sets off once the trowel has arrived.
    move("inst", t.tool.at()).on_complete(*this, [this] { sprayer_in(); });
}

void scene4::sprayer_in() {
    move("kandi", kTable[gm().count].sprayer.at()).on_complete(*this, [this] { sprayer_ready(); });
}

void scene4::sprayer_ready() {
    // Must come out equal to the row's part: counts 2, 4, 6 and 8 give 1, 2, 3 and 4. The sprayer
    // is armed with this counter, not with the row's value.
    gm().counter += 1;
    arm_sprayer<drag4>(gm().counter, kSprayerPulse, kSprayerPulseTime);
}

void scene4::step7() {
    // The next turn waits for the sprayer to be gone, so the camera does not move on while it is
    // leaving.
    move("kandi", kSprayerGone).on_complete(*this, [this] { step8(); });
}

void scene4::step8() {
    // Count is unchanged since step3, so 2, 4 and 6 lead to another pair and 8 ends the scene.
    if (gm().count < kLastTurn) {
        step1();
        return;
    }
    write_log("step8 else");
    loadscene();
}

}  // namespace sc

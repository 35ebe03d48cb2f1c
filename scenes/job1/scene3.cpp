/*
 * Runs nineteen wall turns as a chain in which a finished camera or tool move starts the next
 * step, while table rows supply the positions and layer numbers. Two counters in the game manager
 * pick the row: step1 raises camera_count, step3 raises count, so between those steps the current
 * turn is count + 1. In a turn with a layer the chain pauses at the grip, at the mortar layer and
 * at the wall piece, and goes on when step3, step4 and step6 are called.
 */
#include "scenes/job1/scene3.hpp"

#include <string>

#include "core/game_manager.hpp"
#include "core/turn_table.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/tween.hpp"
#include "scenes/job1/scene3_items.hpp"

namespace sc {

namespace {

constexpr float kCameraZ = -10;
// Sizes kTurns and ends the game in step6. More rows than this do not compile; fewer would leave
// empty rows at the end.
constexpr int kLastTurn = 19;
// From the fourth turn on, a turn that brings the tools says so in the log.
constexpr int kFirstLoggedToolTrip = 3;

// Stations, work spots (bowl, trowel beside it) and where pieces come in.
constexpr Spot kLowLeft{1.36f, -2.16f}, kLowMiddle{4.27f, -2.16f}, kLowRight{8.67f, -2.16f};
constexpr Spot kHighLeft{1.36f, 1.83f}, kHighRight{9.55f, 1.83f};
constexpr Spot kRoofLeft{2.51f, 3.22f}, kRoofRight{9.55f, 3.22f};

constexpr Spot kBowlLowLeft{1.74f, -3.61f}, kToolLowLeft{3.01f, -2.35f};
constexpr Spot kBowlLowRight{10.08f, -4.64f}, kToolLowRight{11.35f, -3.38f};
constexpr Spot kBowlHighLeft{3.4f, -1.1f}, kToolHighLeft{4.7f, 0.2f};
constexpr Spot kBowlHighRight{12.46f, -1.1f}, kToolHighRight{13.76f, 0.2f};

constexpr Spot kPieceLowLeft{-0.4f, -2.41f}, kPieceLowRight{6.95f, -2.02f};
constexpr Spot kPieceHighLeft{0.61f, 1.7f}, kPieceHighRight{8.26f, 1.7f};
constexpr Spot kPieceRoofLeft{0.61f, 1.99f}, kPieceRoofRight{8.26f, 1.99f};

// One row a wall piece. A turn with a layer brings the tools and takes the
// trowel back to the same spot; a turn without one only moves the camera.
constexpr Turn layer_turn(Spot camera, Spot bowl, Spot tool, int layer, Spot piece) {
    return {.camera = camera, .bowl = bowl, .tool = tool, .layer = layer, .tool_back = tool, .piece = piece};
}
constexpr Turn plain_turn(Spot camera, Spot piece) { return {.camera = camera, .piece = piece}; }

// A row's place, counted from 1, is its turn and also its layer number where it has one: rows 7 to
// 9 are plain, so the next layer is 10, not 7.
constexpr Turn kTurns[kLastTurn] = {
    layer_turn(kLowLeft, kBowlLowLeft, kToolLowLeft, 1, kPieceLowLeft),
    layer_turn(kLowLeft, kBowlLowLeft, kToolLowLeft, 2, kPieceLowLeft),
    layer_turn(kLowMiddle, kBowlLowLeft, kToolLowLeft, 3, kPieceLowLeft),
    layer_turn(kLowRight, kBowlLowRight, kToolLowRight, 4, kPieceLowRight),
    layer_turn(kLowRight, kBowlLowRight, kToolLowRight, 5, kPieceLowRight),
    layer_turn(kLowRight, kBowlLowRight, kToolLowRight, 6, kPieceLowRight),
    plain_turn(kLowLeft, kPieceLowLeft),
    plain_turn(kHighLeft, kPieceHighLeft),
    plain_turn(kHighRight, kPieceHighRight),
    layer_turn(kHighLeft, kBowlHighLeft, kToolHighLeft, 10, kPieceHighLeft),
    layer_turn(kHighLeft, kBowlHighLeft, kToolHighLeft, 11, kPieceHighLeft),
    layer_turn(kHighLeft, kBowlHighLeft, kToolHighLeft, 12, kPieceHighLeft),
    layer_turn(kHighRight, kBowlHighRight, kToolHighRight, 13, kPieceHighRight),
    layer_turn(kHighRight, kBowlHighRight, kToolHighRight, 14, kPieceHighRight),
    layer_turn(kHighRight, kBowlHighRight, kToolHighRight, 15, kPieceHighRight),
    layer_turn(kHighRight, kBowlHighRight, kToolHighRight, 16, kPieceHighRight),
    layer_turn(kHighLeft, kBowlHighLeft, kToolHighLeft, 17, kPieceHighLeft),
    plain_turn(kRoofLeft, kPieceRoofLeft),
    plain_turn(kRoofRight, kPieceRoofRight),
};
constexpr TurnTable kTable{kTurns};

}  // namespace

const Operations& scene3::operations() const {
    static const Operations ops = Operations{}
        .add_all(SceneScript::operations())
        .add("step1", &scene3::step1)
        .add("step2", &scene3::step2)
        .add("btn", &scene3::btn)
        .add("step3", &scene3::step3)
        .add("step4", &scene3::step4)
        .add("step5", &scene3::step5)
        .add("step6", &scene3::step6);
    return ops;
}

void scene3::start() {
    // Both counters must be equal before step1 runs, since step2 relies on count + 1 being the row
    // that the camera has just moved for.
    gm().count = 0;
    gm().camera_count = 0;
    step1();
}

void scene3::step1() {
    write_log("camera count:" + std::to_string(gm().camera_count));
    write_log("count:" + std::to_string(gm().count));
    gm().camera_count += 1;
    move_camera(kTable[gm().camera_count].camera.at(kCameraZ)).on_complete(*this, [this] { step2(); });
}

// The turn's piece is count + 1: count is raised in step3.
void scene3::step2() {
    // Count 6 looks at row 7, which has no bowl: step3 raises count to 7, finds no layer either,
    // and step5 brings in "wall7". A row needs bowl and layer together or neither, because step2
    // tests one and step3 the other.
    if (!kTable[gm().count + 1].bowl) {
        step3();
        return;
    }
    tools_to_work_spot();
}

void scene3::tools_to_work_spot() {
    const Turn& t = kTable[gm().count + 1];
    if (gm().count >= kFirstLoggedToolTrip) write_log("step2 _ else 1 part");
    move("bowl", t.bowl.at(), 1, &ease::out_quad);
    // The trowel's arrival readies the grip; nothing waits for the bowl.
    move("inst", t.tool.at()).on_complete(*this, [this] { grip_ready(GripOrder::RestartThenPulse); });
}

void scene3::btn() { grip_pressed("step3"); }

void scene3::step3() {
    // From here to the end of the turn, count is the turn's own row, which step4, step5 and step6
    // read without adding 1.
    gm().count += 1;
    const Turn& t = kTable[gm().count];
    if (!t.layer) {
        step5();
        return;
    }
    arm_tool<drag3>(t.layer);
}

void scene3::step4() {
    move("inst", kTable[gm().count].tool_back.at()).on_complete(*this, [this] { step5(); });
}

void scene3::step5() {
    present<drag3a>(numbered("wall", gm().count), {.spot = kTable[gm().count].piece.at()});
}

void scene3::step6() {
    // After piece 18 the test still holds and step1 starts turn 19; after piece 19 it fails.
    if (gm().count < kLastTurn) {
        step1();
        return;
    }
    write_log("loadscene");
    loadscene();
}

}  // namespace sc

/*
 * Runs three phases in a chain: the first pieces, the wall turns, the remaining pieces. The
 * manager's count changes meaning on the way, from piece number to turn number and back, while
 * camera_count numbers the pieces within a phase and counter numbers the sprayer's turns. Tween
 * completions carry the scene between camera, bowl, tool and sprayer; elsewhere the chain halts
 * until a placed piece, the grip or a zone calls the next step by its registered name.
 */
#include "scenes/job2/scene8.hpp"

#include <string>

#include "core/game_manager.hpp"
#include "core/turn_table.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"
#include "scenes/job2/scene8_items.hpp"

namespace sc {

namespace {

// --- Camera stations ---
constexpr Vec3 kLeftStation{-2.63f, 0, -10};
constexpr Vec3 kRightStation{4.78f, 0, -10};

// --- Pieces ---
constexpr Vec3 kDropLeft{-1.17f, -2.73f, 0};
constexpr Vec3 kDropRight{6.48f, -2.73f, 0};
constexpr Vec3 kPiecePulse{1.071f, 1.071f, 0};
constexpr int kFirstPieces = 4;          // pieces before the wall turns
constexpr int kLastPiece = 22;
// Every fourth piece of a phase drops in at the right station, the camera panning there first; in
// the last phase up to the 12th, and every piece after it (the camera stays right).
constexpr int kRightEvery = 4;
constexpr int kRightEveryUpTo = 12;
// These are piece numbers, 4 ahead of camera_count in the last phase: piece 8 is its 4th and piece
// 12 its 8th, both dropped at the right, so the camera has to return for pieces 9 and 13.
constexpr int kPansBackAfter[] = {8, 12};  // pieces after which the camera returns to the left
constexpr int kRightRunFirst = 16, kRightRunLast = 21;

// --- The wall turns: the camera for the turn, bowl and tool, the layer, the sprayer and its part ---
constexpr Turn kTurns[] = {
    {.bowl = {-0.06f, -2.88f}, .tool = {1.28f, -1.49f}, .layer = 1, .sprayer = {1.33f, -1.49f}, .part = 1, .sprayer_z = -1},
    {.bowl = {-0.06f, -2.88f}, .tool = {1.28f, -1.49f}, .layer = 2, .sprayer = {1.33f, -1.49f}, .part = 2, .sprayer_z = -1},
    {.bowl = {-0.06f, -2.88f}, .tool = {1.28f, -1.49f}, .layer = 3, .sprayer = {1.33f, -1.49f}, .part = 3, .sprayer_z = -1},
    {.camera = {4.78f, 0}, .bowl = {3.12f, -2.32f}, .tool = {4.46f, -0.93f}, .layer = 4, .sprayer = {3.99f, -1.52f},
     .part = 4, .sprayer_z = -1},
};
constexpr TurnTable kWallTurns{kTurns};
constexpr float kCameraZ = -10;
constexpr int kLastTurn = 4;

// Where bowl, tool and sprayer go once used: below the left station, out of view.
constexpr Vec3 kBowlAway{-0.06f, -5.17f, 0};
constexpr Vec3 kToolAway{1.28f, -3.78f, 0};
constexpr Vec3 kSprayerAway{1.33f, -4.22f, 0};
constexpr float kSprayerInTime = 0.5f;
constexpr Vec3 kSprayerPulse{1.07f, 1.07f, 1};
constexpr float kSprayerPulseTime = 1;

}  // namespace

const Operations& scene8::operations() const {
    static const Operations ops = Operations{}
        .add_all(SceneScript::operations())
        .add("step", &scene8::step)
        .add("step2", &scene8::step2)
        .add("step3", &scene8::step3)
        .add("step4", &scene8::step4)
        .add("btn", &scene8::btn)
        .add("step5", &scene8::step5)
        .add("step6", &scene8::step6)
        .add("step7", &scene8::step7)
        .add("step8", &scene8::step8)
        .add("step9", &scene8::step9)
        .add("step10", &scene8::step10)
        .add("step11", &scene8::step11)
        .add("step12", &scene8::step12);
    return ops;
}

bool scene8::pans_right_first(int camera_count, bool last_phase) {
    // Callers add 1 first, so camera_count starts at 1; a 0 would pass the remainder test. In the
    // last phase 4, 8 and 12 pan, while 16 exceeds the limit of 12 and drops at the right without
    // a pan.
    return camera_count % kRightEvery == 0 && camera_count <= (last_phase ? kRightEveryUpTo : kFirstPieces);
}

bool scene8::drops_right(int camera_count, bool last_phase) {
    return pans_right_first(camera_count, last_phase) || (last_phase && camera_count > kRightEveryUpTo);
}

void scene8::start() {
    colour_building();
    gm().count = 0;
    gm().camera_count = 0;
    gm().counter = 0;
    step();
}

// ------------------------------------------------------------ pieces 1 to 4

void scene8::step() {
    gm().count += 1;
    gm().camera_count += 1;
    drop_piece(false);
}

void scene8::step2() {
    if (gm().count != kFirstPieces) {
        step();
        return;
    }
    // count starts over as the turn number. The camera's way back is not waited for: step3 sends
    // the bowl at once.
    gm().count = 0;
    move_camera(kLeftStation);
    write_log("step4");
    step3();
}

// ------------------------------------------------------------ the wall turns

void scene8::step3() {
    // count is the number of finished turns here, hence the + 1; step5 raises it, and the later
    // steps of the turn use it directly. The callbacks run after step3 has returned and hold turn
    // by reference, so it must refer to the lasting table, not to a temporary.
    const Turn& turn = kWallTurns[gm().count + 1];
    auto bring_tools = [this, &turn] {
        move("bowl", turn.bowl.at()).on_complete(*this, [this, &turn] {
            move("inst", turn.tool.at()).on_complete(*this, [this] { step4(); });
        });
    };
    if (turn.camera) move_camera(turn.camera.at(kCameraZ)).on_complete(*this, bring_tools);
    else bring_tools();
}

void scene8::step4() { grip_ready(GripOrder::PulseThenRestart); }

void scene8::btn() { grip_pressed("step5"); }

void scene8::step5() {
    reset_animator("handle");
    gm().count += 1;
    arm_tool<drag8a>(kWallTurns[gm().count].layer);
}

void scene8::step6() {
    move("bowl", kBowlAway).on_complete(*this, [this] {
        move("inst", kToolAway).on_complete(*this, [this] { step7(); });
    });
}

void scene8::step7() {
    write_log(numbered("step", gm().count));
    const Turn& turn = kWallTurns[gm().count];
    write_log(gm().count < kLastTurn ? "step7a" : "step7b");
    move("kandi", turn.sprayer.at(turn.sprayer_z), kSprayerInTime).on_complete(*this, [this] { sprayer_ready(); });
}

void scene8::sprayer_ready() {
    // Raised once a turn, as count is in step5, so the two agree: in turn 3 both are 3 and wall
    // part 3 is armed.
    gm().counter += 1;
    if (gm().count < kLastTurn) write_log("OK");
    arm_sprayer<drag8a>(kWallTurns[gm().counter].part, kSprayerPulse, kSprayerPulseTime);
}

void scene8::step8() {
    move("kandi", kSprayerAway).on_complete(*this, [this] { step9(); });
}

void scene8::step9() {
    if (gm().count < kLastTurn) {
        step3();
        return;
    }
    write_log("step9 else");
    // step10 adds 1 before it drops a piece, so the last phase begins with "item5" and
    // camera_count 1.
    gm().count = kFirstPieces;
    gm().camera_count = 0;
    move_camera(kLeftStation).on_complete(*this, [this] { step10(); });
}

// ------------------------------------------------------------ pieces 5 to 22

void scene8::step10() {
    gm().count += 1;
    gm().camera_count += 1;
    drop_piece(true);
}

// After 8 or 12 the next piece waits until the camera is back. After 5 to 7, 9 to 11 and 13 to 15
// the final branch goes straight on and leaves any pan to drop_piece; after 16 to 21 the camera is
// already at the right; 22 ends the scene.
void scene8::step11() {
    const int n = gm().count;
    if (n == kPansBackAfter[0] || n == kPansBackAfter[1]) {
        move_camera(kLeftStation).on_complete(*this, [this] { step10(); });
        write_log("step4");
    } else if (n >= kRightRunFirst && n <= kRightRunLast) {
        step10();
        write_log("step4");
    } else if (n == kLastPiece) {
        loadscene();
        write_log("step4");
    } else {
        step10();
    }
}

void scene8::step12() { loadscene(); }

// ------------------------------------------------------------ small acts

// The piece "item"+count drops in at its station and is offered.
void scene8::drop_piece(bool last_phase) {
    const std::string piece = numbered("item", gm().count);
    const int k = gm().camera_count;
    const Drop drop{.spot = drops_right(k, last_phase) ? kDropRight : kDropLeft,
                    .ease = &ease::out_bounce,
                    .pulse = kPiecePulse};
    // piece and drop are copied into the callback because it runs after this call has returned.
    // Presenting the piece only then keeps it from falling before the camera arrives.
    if (pans_right_first(k, last_phase))
        move_camera(kRightStation).on_complete(*this, [this, piece, drop] { present<drag8>(piece, drop); });
    else
        present<drag8>(piece, drop);
}

}  // namespace sc

#include "scenes/job1/scene5.hpp"

#include <array>
#include <string>

#include "core/game_manager.hpp"
#include "core/turn_table.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"
#include "scenes/job1/scene5_items.hpp"

namespace sc {

namespace {

// --- The palette, written again when the scene starts (alpha 1) ---
struct Rgb {
    float r, g, b;
};
constexpr std::array<Rgb, 5> kPalette{{
    {0.60784316f, 0.6f, 0.7137255f},  // used while no colour is stored
    {0.60784316f, 0.6f, 0.7137255f},  // "paint1"
    {0.85882354f, 0.27058825f, 0.003921569f},
    {0.3019608f, 0.69411767f, 0.49019608f},
    {1, 1, 0.003921569f},
}};

// --- The chooser: the pots in the order a press is tested, then "cont" ---
struct Pot {
    const char* name;
    int colour;  // palette index, stored under "building_color"
};
constexpr Pot kPots[] = {{"paint1", 1}, {"paint2", 2}, {"paint3", 3}, {"paint4", 4}};
constexpr const char* kConfirm = "cont";
constexpr const char* kPreview = "resort";
constexpr const char* kBrushPaints[] = {"brush-paint1", "brush-paint"};
constexpr int kWallParts = 4;
// Every press the scene takes itself (a pot, "cont", the armed brush) is
// answered with the click the items make when they are picked up.
constexpr const char* kClick = "click";

// --- The brush ---
constexpr const char* kBrush = "brush";
constexpr const char* kTool = "inst";
constexpr const char* kToolPaint = "paint";
constexpr Vec3 kBrushPulse{0.57f, 0.57f, 0};
constexpr float kBrushPulseTime = 1;
constexpr const char* kBrushing = "brushing";
constexpr float kBrushingTime = 0.5f;  // the dip, before the pass starts

// --- The walls, a turn a wall part: the camera's stop, then where the paint
// ("bowl") and the tool go when the part is finished ---
// After the last wall both go away down and to the right, the way they came
// from the third station, each until it is just below the tallest (4:3)
// view of the last camera stop (its bottom edge at y -5.92): the tool's
// brush reaches 0.02 above the tool, the bucket's paint 0.47 above "paint".
// The scene completes when the tool arrives there.
constexpr Turn kTurns[] = {
    {.camera = {-0.63f, -1.37f}, .bowl = {10.48f, -4.12f}, .tool = {10.48f, -2.73f}},
    {.camera = {8.1f, -1.37f}, .bowl = {6.66f, 0.2f}, .tool = {6.66f, 2.2f}},
    {.camera = {3.97f, 0.75f}, .bowl = {6.66f, 0.2f}, .tool = {6.66f, 2.2f}},
    {.camera = {9.54f, 0.75f}, .bowl = {10.71f, -6.5f}, .tool = {11.68f, -6.1f}},
};
constexpr TurnTable kWalls{kTurns};
constexpr float kCameraZ = -10;
constexpr float kCameraMoveTime = 1;
constexpr float kStationMoveTime = 1;

Color opaque(Color c) { return {c.r, c.g, c.b, 1}; }
Color clear(Color c) { return {c.r, c.g, c.b, 0}; }

}  // namespace

const Operations& scene5::operations() const {
    static const Operations ops = Operations{}
        .add_all(SceneScript::operations())
        .add("step1", &scene5::step1)
        .add("step2", &scene5::step2)
        .add("step3", &scene5::step3)
        .add("btn1", &scene5::btn1)
        .add("step3a", &scene5::step3a)
        .add("step4", &scene5::step4);
    return ops;
}

void scene5::read_fields(const Fields& f) { f.require_ref("bg1", bg1); }

void scene5::start() {
    gm().camera_count = 0;
    gm().count = 0;
    if (GameObject* panel = bg1.get()) panel->set_active(true);
    for (size_t i = 0; i < kPalette.size(); ++i) {
        r = kPalette[i].r;
        g = kPalette[i].g;
        b = kPalette[i].b;
        gm().clr[i] = {r, g, b, 1};
    }
    for (const Pot& pot : kPots) {
        GameObject* paint = find(pot.name).child(0);
        if (!paint) throw ScriptError(std::string("paint pot \"") + pot.name + "\" has no paint");
        paint->sprite().color = gm().clr[size_t(pot.colour)];
    }
    step1();
}

// ------------------------------------------------------------ choosing the colour

void scene5::step1() {
    for (const Pot& pot : kPots) enable_collider(pot.name, true);
}

void scene5::per_frame() {
    const Input& in = engine().input();
    if (!in.pointer_down) return;
    Vec3 at = engine().screen_to_world({in.pointer.x, in.pointer.y, 0});
    at.z = 0;
    if (star) press_chooser(at);
    if (star1) press_brush(at);
}

// The first pot under the press, else the confirm button.
void scene5::press_chooser(Vec3 at) {
    for (const Pot& pot : kPots) {
        if (!find(pot.name).collider_bounds().contains(at)) continue;
        play_sound(kClick);
        // Any pot offers the confirm button, so that the first choice can
        // always be confirmed.
        enable_collider(kConfirm, true);
        show(kConfirm);
        choose(pot.colour);
        return;
    }
    if (!find(kConfirm).collider_bounds().contains(at)) return;
    play_sound(kClick);
    confirm();
}

void scene5::choose(int colour) {
    const Color c = gm().clr[size_t(colour)];
    set_color(kPreview, c);
    gm().building_color = c;
    set_progress(kBuildingColor, colour);
}

void scene5::confirm() {
    star = false;
    if (GameObject* panel = bg1.get()) panel->set_active(false);
    const Color c = gm().building_color;
    for (const char* paint : kBrushPaints) set_color(paint, opaque(c));
    for (int i = 1; i <= kWallParts; ++i) set_color("p" + std::to_string(i), clear(c));
    step2();
}

// ------------------------------------------------------------ painting the walls

void scene5::step2() {
    write_log("camera count:" + std::to_string(gm().camera_count));
    write_log("count:" + std::to_string(gm().count));
    gm().camera_count += 1;
    move_camera(kWalls[gm().camera_count].camera.at(kCameraZ), kCameraMoveTime).on_complete(*this, [this] { step3(); });
}

void scene5::step3() {
    pulse(kBrush, kBrushPulse, kBrushPulseTime, 0);
    restart_tweens(kBrush);
    enable_animator(kBrush, true);
    enable_collider(kBrush, true);
    star1 = true;
}

// A press inside the brush's picture starts the brushing.
void scene5::press_brush(Vec3 at) {
    if (!find(kBrush).sprite_bounds().contains(at)) return;
    play_sound(kClick);
    enable_collider(kBrush, false);
    btn1();
    star1 = false;
}

void scene5::btn1() {
    pause_tweens(kBrush);
    play_state(kBrush, kBrushing);
    invoke_later("step3a", kBrushingTime);
}

void scene5::step3a() {
    reset_animator(kBrush);
    enable_animator(kBrush, false);
    gm().count += 1;
    restart_tweens(kBrush);
    find(kTool).add_behaviour<drag5>();
    enable_collider(kTool, true);
    enable_collider(kBrush, true);
    enable_collider("p" + std::to_string(gm().count), true);
}

void scene5::step4() {
    write_log("step4 calls::" + std::to_string(gm().count));
    const int n = gm().count;
    const Turn& wall = kWalls[n];
    // The tool takes presses again when the next pass offers it: until then
    // a tap on the brush it carries is the brush's alone.
    enable_collider(kTool, false);
    move(kToolPaint, wall.bowl.at(), kStationMoveTime, &ease::out_quad);
    move(kTool, wall.tool.at(), kStationMoveTime).on_complete(*this, [this, last = n == kWalls.size()] {
        if (last) loadscene();
        else step2();
    });
}

}  // namespace sc

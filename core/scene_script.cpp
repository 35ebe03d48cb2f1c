/*
 * Gives scene classes their shared frame loop, their completion sequence and short forms for
 * acting on objects by name. Each update applies the orientation rule, handles the back key,
 * advances the showcase and then calls per_frame. Finishing a scene takes two operations:
 * loadscene presents the work and arms "next", then nxt_btn records progress and loads the
 * following scene. The grip, tool and sprayer helpers switch input on and off around each step, so
 * their internal order matters.
 */
#include "core/scene_script.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "core/game_manager.hpp"
#include "core/sounding.hpp"
#include "core/sprite_button.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/tween.hpp"
#include "platform/engine/view.hpp"

namespace sc {

namespace {
constexpr const char* kNext = "next";
constexpr float kNextPulse = 1.07f;
constexpr float kNextRoom = 0.3f;   // around "next" in a showcase: its pulse and a margin
// The completion writes 255 per channel; the colour is stored as is and drawn clamped.
constexpr Color kNextShown{255, 255, 255, 255};
constexpr Color kButtonGone{255, 255, 255, 0};
constexpr int kBuildingParts = 4;

// The grip, the tool and the sprayer of the tool scenes.
constexpr const char* kGrip = "handle";
constexpr const char* kTool = "inst";
constexpr const char* kSprayer = "kandi";
constexpr Vec3 kGripPulse{1.07f, 1.07f, 0};
constexpr float kGripPulseTime = 1;
constexpr const char* kGripLoading = "toplayer";
constexpr float kGripLoadTime = 0.5f;

// The truck's engine sounds.
constexpr const char* kTruckMoving = "truck_move";
constexpr const char* kTruckStanding = "truck_standing";
}  // namespace

SceneScript::SceneScript(Completion completion, OrientationRule rule)
    : completion_(std::move(completion)), orientation_(rule) {}

// The table is built once, on the first call, and handed out by reference afterwards.
const Operations& SceneScript::operations() const {
    static const Operations ops = Operations{}
        .add("loadscene", &SceneScript::loadscene)
        .add("nxt_btn", &SceneScript::nxt_btn);
    return ops;
}

void SceneScript::update() {
    // Reapplied every frame, so an orientation set elsewhere lasts only until the next update.
    if (orientation_ == OrientationRule::ForceLandscape) engine().set_orientation(ScreenOrientation::LandscapeLeft);
    if (engine().input().back_released) on_back_key();
    showcase_.step(engine().time().delta);
    per_frame();
}

// The stops, the hides and both hooks run before "next" is touched, so a colour or button state
// that a hook gives "next" is overwritten below.
void SceneScript::loadscene() {
    for (const std::string& s : completion_.stop_sounds) stop_sound(s);
    for (const std::string& h : completion_.hide) set_color(h, kButtonGone);
    if (completion_.also) completion_.also();
    before_completion();

    GameObject& next = find(kNext);
    next.sprite().color = kNextShown;
    engine().arg_tweens().scale_to(next, {{"x", kNextPulse},
                                          {"y", kNextPulse},
                                          {"loopType", "loop"},
                                          {"oncomplete", ""},
                                          {"oncompletetarget", &object()}});
    enable_button(kNext, true);
    // "next" stays in reach while the work is shown, its pulse included.
    Showcase::Box box = completion_.showcase;
    // The box grows only if both it and the bounds of "next" are non-empty; an empty showcase is
    // passed on unchanged. For example, with box.max.x at 4 and b.max.x at 5, the right edge
    // becomes 5.3.
    if (Bounds b = shown_bounds(next); !box.empty() && !b.empty) {
        box.min = {std::min(box.min.x, b.min.x - kNextRoom), std::min(box.min.y, b.min.y - kNextRoom)};
        box.max = {std::max(box.max.x, b.max.x + kNextRoom), std::max(box.max.y, b.max.y + kNextRoom)};
    }
    showcase_.start(engine().main_camera(), box);
}

void SceneScript::nxt_btn() {
    // Switched off first, so that a second press does not run the operation again while the scene
    // changes.
    enable_button(kNext, false);
    // Only a stored 0 is raised to 1; any other value is kept. Progress is written even when no
    // next scene is named.
    if (completion_.progress_key && progress(completion_.progress_key) == 0) set_progress(completion_.progress_key, 1);
    if (!completion_.next_scene.empty()) engine().load_scene(completion_.next_scene);
}

// A SpriteButton takes precedence; a UiButton is only tried when there is none. An object with
// neither raises a ScriptError, so a wrong name does not pass silently.
void SceneScript::enable_button(std::string_view name, bool on) {
    GameObject& o = find(name);
    if (auto* button = o.get_behaviour<SpriteButton>()) {
        button->set_enabled(on);
    } else if (auto* ui = o.get<UiButton>()) {
        ui->interactable = on;
    } else {
        throw ScriptError("object \"" + o.name() + "\" has no SpriteButton");
    }
}

void SceneScript::enable_collider(std::string_view name, bool on) { find(name).collider().enabled = on; }
void SceneScript::enable_sprite(std::string_view name, bool on) { find(name).sprite().enabled = on; }

void SceneScript::show(std::string_view name) { set_color(name, kShown); }
void SceneScript::hide(std::string_view name) { set_color(name, kHidden); }
void SceneScript::set_color(std::string_view name, Color c) { find(name).sprite().color = c; }

void SceneScript::play_sound(std::string_view name) { find(name).audio().play(); }
void SceneScript::stop_sound(std::string_view name) { find(name).audio().stop(); }

void SceneScript::play_particles(std::string_view name) { find(name).particles().play(); }
void SceneScript::stop_particles(std::string_view name) { find(name).particles().stop(); }

void SceneScript::cue() { play_cue(*this); }

void SceneScript::cue(const std::string& at) { play_cue(*this, find(at).position()); }

// Paints "p1" to "p4" in one colour. The stored index goes through palette, so an absent key (0)
// or a stray value such as 7 gives the default colour.
void SceneScript::colour_building() {
    const Color c = gm().palette(progress(kBuildingColor));
    for (int i = 1; i <= kBuildingParts; ++i) set_color("p" + std::to_string(i), c);
}

int SceneScript::progress(std::string_view key) const { return read_progress(engine().settings(), key); }
void SceneScript::set_progress(std::string_view key, int value) { write_progress(engine().settings(), key, value); }

GameManager& SceneScript::gm() { return GameManager::Instance(); }

// ------------------------------------------------------------ moving acts

Tween& SceneScript::move(std::string_view name, Vec3 to, float seconds, EaseFn ease) {
    return engine().tweens().move(find(name), to, seconds).ease(ease);
}

Tween& SceneScript::move_camera(Vec3 to, float seconds, EaseFn ease) {
    return engine().tweens().move(camera(), to, seconds).ease(ease);
}

GameObject& SceneScript::camera() const {
    GameObject* cam = engine().main_camera();
    if (!cam) throw ScriptError("scene \"" + engine().scene_name() + "\" has no camera");
    return *cam;
}

// Loops without end, so the pulse lasts until something else stops the object's tweens.
Tween& SceneScript::pulse(std::string_view name, Vec3 size, float seconds, float delay) {
    return engine().tweens().scale(find(name), size, seconds).loops(-1).delay(delay);
}

// Incremental loops start each turn where the last one ended: with 90 degrees a wheel goes on to
// 180 and 270 instead of snapping back.
void SceneScript::spin_wheels(std::span<const char* const> wheels, float degrees, float seconds) {
    for (const char* w : wheels)
        engine().tweens()
            .rotate_by(find(w), {0, 0, degrees}, seconds)
            .ease(ease::linear)
            .loops(-1, LoopType::Incremental);
}

// Kills by object, so other tweens running on a wheel end together with its spin.
void SceneScript::stop_wheels(std::span<const char* const> wheels) {
    for (const char* w : wheels) kill_tweens(w);
}

// The callback runs after this call has returned, so it owns copies of the name and the drop, and
// looks the piece up again on arrival. The piece is armed only then, which keeps arm from acting
// on it while the move is still under way.
void SceneScript::present(const std::string& piece, const Drop& drop, std::function<void(GameObject&)> arm) {
    move(piece, drop.spot, drop.seconds, drop.ease).on_complete(*this, [this, piece, drop, arm = std::move(arm)] {
        if (drop.pulse) pulse(piece, *drop.pulse);
        arm(find(piece));
    });
}

// The order decides what the restart reaches: RestartThenPulse restarts just the tweens the grip
// already had, while PulseThenRestart includes the pulse created here.
void SceneScript::grip_ready(GripOrder order, std::string_view grip) {
    if (order == GripOrder::RestartThenPulse) restart_tweens(grip);
    engine().tweens().scale(find(grip), kGripPulse, kGripPulseTime).loops(-1);
    if (order == GripOrder::PulseThenRestart) restart_tweens(grip);
    enable_animator(grip, true);
    enable_button(grip, true);
}

// arm runs before the colliders go on, so whatever it adds to the tool is in place once the tool
// can be touched. Layer 2 means the object "layer2".
void SceneScript::arm_tool(int layer, const std::function<void(GameObject&)>& arm) {
    restart_tweens(kGrip);
    arm(find(kTool));
    enable_collider(kTool, true);
    enable_collider(numbered("layer", layer), true);
}

// Unlike in arm_tool, arm runs last here, when the colliders are already on and the pulse has been
// created; an arm callback must not count on finding them off.
void SceneScript::arm_sprayer(int part, Vec3 size, float seconds, const std::function<void(GameObject&)>& arm) {
    enable_collider(numbered("part", part), true);
    enable_collider(kSprayer, true);
    pulse(kSprayer, size, seconds, 0);
    arm(find(kSprayer));
}

// The button goes off first, so a second press cannot schedule the step twice. Tweens are paused,
// not killed, so a later restart_tweens can revive them. The step is invoked by name 0.5 s later,
// which leaves the loading state time to play.
void SceneScript::grip_pressed(const std::string& step, std::string_view grip) {
    enable_button(grip, false);
    pause_tweens(grip);
    play_state(grip, kGripLoading);
    invoke_later(step, kGripLoadTime);
}

void SceneScript::pause_tweens(std::string_view name) { engine().tweens().pause(find(name)); }
void SceneScript::restart_tweens(std::string_view name) { engine().tweens().restart(find(name)); }
void SceneScript::kill_tweens(std::string_view name) { engine().tweens().kill(find(name)); }

void SceneScript::enable_animator(std::string_view name, bool on) { find(name).animator().enabled = on; }
void SceneScript::play_state(std::string_view name, const std::string& state) { engine().play_animator(find(name), state); }
void SceneScript::reset_animator(std::string_view name) { engine().rebind_animator(find(name)); }

// Paired with idle_sounds: each starts one engine sound and stops the other, so calling them in
// turn keeps the two from playing together.
void SceneScript::drive_sounds() {
    play_sound(kTruckMoving);
    stop_sound(kTruckStanding);
}

void SceneScript::idle_sounds() {
    stop_sound(kTruckMoving);
    play_sound(kTruckStanding);
}

// A false result from send becomes a ScriptError naming both object and step, so a mistyped step
// in a zone's row shows up when that zone completes.
void call_step(const Behaviour& from, std::string_view scene, std::string_view step) {
    if (!from.find(scene).send(step))
        throw ScriptError("object \"" + std::string(scene) + "\" has no operation \"" + std::string(step) + "\"");
}

// Builds scene object names: "layer" with 3 gives "layer3", with no zero padding.
std::string numbered(std::string_view family, int n) { return std::string(family) + std::to_string(n); }

}  // namespace sc

#pragma once
// The frame every scene script follows, and the acts its steps are made of.
//
// Every frame (update): the screen is forced to landscape-left (unless the
// scene inherits the orientation), a released back key (Escape) goes to
// on_back_key (play scenes leave it empty: they ignore the key), then the
// scene's own per_frame runs.
//
// Completion: loadscene() first does the scene's own additions (its
// Completion row, then before_completion()), then makes "next" visible by
// setting its colour to (255, 255, 255, 255) (drawn opaque white), starts an
// endless 1.07 pulse on it (second tweening library, scaleTo x and y, loop,
// default 1 s and ease) and enables its button; with a showcase box in the
// row the view then shows the finished work and "next" whole for a while
// (Showcase).
// nxt_btn(), the "next"
// button's TouchUp, disables that button, sets the row's progress key to 1
// if it still reads 0, and loads the row's next scene (at the end of the
// frame, so a second tap in the same frame finds the button disabled).
//
// A scene script derives from SceneScript and passes its row:
//
//   scene3() : SceneScript({"scene4"}) {}
//   scene2() : SceneScript({.next_scene = "scene3", .stop_sounds = {"truck_move"}}) {}
//   scene6() : SceneScript({.next_scene = "scene1", .progress_key = kLevel2Saves,
//                           .also = &ZeloAdsManager::ShowVideoAd}) {}
//   scene7() : SceneScript({.next_scene = "scene8", .hide = {"btn1", "crain_btn"}},
//                          OrientationRule::Inherit) {}
//   scene10() : SceneScript({.next_scene = "scene1", .progress_key = kLevel3Saves}) {}
//
// and publishes the common operations with its own:
//
//   Operations{}.add_all(SceneScript::operations()).add("step1", &scene3::step1)
//
// Hooks a scene may override: per_frame(), on_back_key() and
// before_completion() (each says at its declaration when it is called).
//
// Helpers for the steps (protected; a missing object or component is a
// ScriptError naming it, and the step stops there):
//   show(name) / hide(name)        sprite colour (1, 1, 1, 1) / (1, 1, 1, 0)
//   set_color(name, c)             any sprite colour, stored unclamped
//   play_sound / stop_sound(name)  the object's audio source
//   play_particles / stop_particles(name)  the object's particle system
//   enable_button(name, on)        its SpriteButton (else its engine UI button)
//   enable_collider(name, on)      its box collider
//   enable_sprite(name, on)        its sprite component (a disabled one draws nothing)
//   cue()                          the "well done" cue: sounding.all_sound on "particles"
//   cue(at)                        the same, its burst at the object named `at`
//   colour_building()              "p1".."p4" take the palette colour stored
//                                  under "building_color" (index 0 while none is)
//   progress(key) / set_progress(key, v)  the integer settings store (absent = 0)
//   gm()                           GameManager::Instance()
//   drive_sounds() / idle_sounds() the truck's engine: "truck_move" or "truck_standing"
// and the moving acts, each returning its tween so that a step can chain the
// next one on its completion (owned by this script: it never runs once the
// script is gone):
//   move(name, to, s = 1, ease = linear)   the world position, over s seconds
//   move_camera(to, s = 1, ease = linear)  the scene's camera (camera())
//   pulse(name, size, s = 0.5, delay = 0.5)  scale to `size`, endless (Restart),
//                                  the library's default ease (OutQuad)
//   spin_wheels(wheels, degrees, s = 2) / stop_wheels(wheels)  each wheel turns
//                                  by `degrees` every s seconds (Linear, endless,
//                                  incremental) until its tweens are killed
//   present<Slot>(piece, drop)     a wall or building piece drops to its spot,
//                                  then pulses (if the drop says so), then gets
//                                  its slot behaviour Slot (the spot is its home)
//   grip_ready(order)              the grip "handle": its tweens restart, it
//                                  pulses to 1.07 over 1 s, endless; its
//                                  animator and button are enabled
//   grip_pressed(step)             the grip's button: disabled, tweens paused,
//                                  "toplayer" played, `step` called 0.5 s later
//   arm_tool<Tool>(layer)          the tool "inst" is draggable on "layer"+N
//   arm_sprayer<Tool>(part, size, s)  the sprayer "kandi" pulses, draggable on "part"+N
//   pause_tweens / restart_tweens / kill_tweens(name)  first library, all of the object's
//   enable_animator(name, on), play_state(name, state), reset_animator(name)
//
//   move("bal", kSandBucketOverMixer).on_complete(*this, [this] { slide_sand_in(); });
//   move_camera({1.36f, -2.16f, -10}).on_complete(*this, [this] { step2(); });
//   pulse("cement", {1.071f, 1.071f, 0});
//   present<drag8>("item" + n, {.spot = {6.48f, -2.73f, 0}, .ease = ease::out_bounce,
//                               .pulse = Vec3{1.071f, 1.071f, 0}});
// and, from Behaviour: find(name), try_find(name), invoke_later(op, delay),
// start_routine(r), write_log(line), engine().tweens() / arg_tweens().
//
// Free functions beside it: call_step(from, scene, step) for the items and
// zones that end a step (a missing step is a ScriptError), numbered(family, n).

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/showcase.hpp"
#include "platform/engine/behaviour.hpp"
#include "platform/base/ease.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/base/math.hpp"

namespace sc {

class GameManager;
class Tween;

class SceneScript : public Behaviour {
public:
    // The scene's completion: what loadscene adds and where "next" leads.
    struct Completion {
        std::string next_scene{};              // loaded by nxt_btn; empty = none
        const char* progress_key = nullptr;    // set to 1 by nxt_btn while it reads 0; nullptr = none
        std::vector<std::string> stop_sounds{};  // loadscene stops these audio sources first
        std::vector<std::string> hide{};         // then sets these sprites to (255, 255, 255, 0)
        void (*also)() = nullptr;              // then calls this (a video ad, say)
        Showcase::Box showcase{};              // the finished work, shown whole with "next" once it is offered
    };
    enum class OrientationRule { ForceLandscape, Inherit };

    // How a piece is presented: it moves to `spot` over `seconds` with
    // `ease`; then, if `pulse` is set, it scales to that size over 0.5 s,
    // endless, after 0.5 s; then it gets its slot behaviour.
    struct Drop {
        Vec3 spot{};
        float seconds = 1;
        EaseFn ease = &ease::linear;
        std::optional<Vec3> pulse{};
    };
    // The order of the grip-ready act: scene 3 restarts the grip's tweens
    // before the new pulse, scenes 4 and 8 after it.
    enum class GripOrder { RestartThenPulse, PulseThenRestart };

    explicit SceneScript(Completion completion, OrientationRule rule = OrientationRule::ForceLandscape);

    // Publishes "loadscene" and "nxt_btn".
    const Operations& operations() const override;

    // Called by the engine every frame while enabled and active: the frame
    // rules at the top of this file.
    void update() final;

    // The completion and the "next" button's operation (the top of this file).
    void loadscene();
    void nxt_btn();

    const Completion& completion() const { return completion_; }

protected:
    // Called from update every frame, after the orientation and back-key rules.
    virtual void per_frame() {}
    // Called from update in a frame where the back key (Escape) was released;
    // play scenes ignore it.
    virtual void on_back_key() {}
    // Called by loadscene after the row's additions, before the common steps.
    virtual void before_completion() {}

    // --- The acts scene steps are made of (see the top of this file). ---
    void enable_button(std::string_view name, bool on);
    void enable_collider(std::string_view name, bool on);
    void enable_sprite(std::string_view name, bool on);
    void show(std::string_view name);
    void hide(std::string_view name);
    void set_color(std::string_view name, Color c);
    void play_sound(std::string_view name);
    void stop_sound(std::string_view name);
    void play_particles(std::string_view name);
    void stop_particles(std::string_view name);
    void cue();
    void cue(const std::string& at);
    void colour_building();
    int progress(std::string_view key) const;
    void set_progress(std::string_view key, int value);
    static GameManager& gm();

    // --- Moving acts (see the top of this file) ---
    Tween& move(std::string_view name, Vec3 to, float seconds = 1, EaseFn ease = &ease::linear);
    Tween& move_camera(Vec3 to, float seconds = 1, EaseFn ease = &ease::linear);
    // The scene's camera: the main camera; a scene without one is a ScriptError.
    GameObject& camera() const;
    Tween& pulse(std::string_view name, Vec3 size, float seconds = 0.5f, float delay = 0.5f);
    void spin_wheels(std::span<const char* const> wheels, float degrees, float seconds = 2);
    void stop_wheels(std::span<const char* const> wheels);
    template <class Slot>
    void present(const std::string& piece, const Drop& drop) {
        present(piece, drop, [](GameObject& o) { o.add_behaviour<Slot>(); });
    }
    // The same with the behaviour added by `arm`.
    void present(const std::string& piece, const Drop& drop, std::function<void(GameObject&)> arm);
    // The tool "inst" is armed on the layer zone "layer"+N: the grip's tweens
    // restart, the tool gets its drag behaviour Tool, and its collider and the
    // layer's are enabled.
    template <class Tool>
    void arm_tool(int layer) {
        arm_tool(layer, [](GameObject& o) { o.add_behaviour<Tool>(); });
    }
    void arm_tool(int layer, const std::function<void(GameObject&)>& arm);
    // The sprayer "kandi" is armed on the wall part "part"+N: the part's
    // collider and its own are enabled, it pulses to `size` every `seconds`,
    // endless, at once, and it gets its drag behaviour Tool.
    template <class Tool>
    void arm_sprayer(int part, Vec3 size, float seconds) {
        arm_sprayer(part, size, seconds, [](GameObject& o) { o.add_behaviour<Tool>(); });
    }
    void arm_sprayer(int part, Vec3 size, float seconds, const std::function<void(GameObject&)>& arm);
    void grip_ready(GripOrder order = GripOrder::RestartThenPulse, std::string_view grip = "handle");
    void grip_pressed(const std::string& step, std::string_view grip = "handle");
    void pause_tweens(std::string_view name);
    void restart_tweens(std::string_view name);
    void kill_tweens(std::string_view name);
    void enable_animator(std::string_view name, bool on);
    void play_state(std::string_view name, const std::string& state);
    void reset_animator(std::string_view name);
    // The truck's engine: drive_sounds() plays "truck_move" and stops
    // "truck_standing"; idle_sounds() the other way round.
    void drive_sounds();
    void idle_sounds();

private:
    Completion completion_;
    OrientationRule orientation_;
    Showcase showcase_;
};

// Calls the step `step` of the scene script on the object `scene`, as an item
// or zone does when its part of the story is done. A missing object, or one
// without that operation, is a ScriptError naming both, and the caller stops
// there.
void call_step(const Behaviour& from, std::string_view scene, std::string_view step);

// The name of member n of a numbered family: numbered("layer", 3) is "layer3".
std::string numbered(std::string_view family, int n);

}  // namespace sc

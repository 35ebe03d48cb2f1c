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
// default 1 s and ease) and enables its button. nxt_btn(), the "next"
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
// Hooks a scene may override: per_frame() (every frame, after the frame
// rules), on_back_key() (the back key was released this frame),
// before_completion() (extra acts of loadscene, after the row's own).
//
// Helpers for the steps (protected; a missing object or component is a
// ScriptError naming it, and the step stops there):
//   show(name) / hide(name)        sprite colour (1, 1, 1, 1) / (1, 1, 1, 0)
//   set_color(name, c)             any sprite colour, stored unclamped
//   play_sound / stop_sound(name)  the object's audio source
//   play_particles / stop_particles(name)  the object's particle system
//   enable_button(name, on)        its SpriteButton (else its engine UI button)
//   enable_collider(name, on)      its box collider
//   cue()                          the "well done" cue: sounding.all_sound on "particles"
//   colour_building()              "p1".."p4" take the palette colour stored
//                                  under "building_color" (index 0 while none is)
//   progress(key) / set_progress(key, v)  the integer settings store (absent = 0)
//   gm()                           GameManager::Instance()
// and, from Behaviour: find(name), try_find(name), invoke_later(op, delay),
// start_routine(r), write_log(line), engine().tweens() / itweens().

#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace sc {

class GameManager;

class SceneScript : public Behaviour {
public:
    // The scene's completion: what loadscene adds and where "next" leads.
    struct Completion {
        std::string next_scene{};              // loaded by nxt_btn; empty = none
        const char* progress_key = nullptr;    // set to 1 by nxt_btn while it reads 0; nullptr = none
        std::vector<std::string> stop_sounds{};  // loadscene stops these audio sources first
        std::vector<std::string> hide{};         // then sets these sprites to (255, 255, 255, 0)
        void (*also)() = nullptr;              // then calls this (a video ad, say)
    };
    enum class OrientationRule { ForceLandscape, Inherit };

    explicit SceneScript(Completion completion, OrientationRule rule = OrientationRule::ForceLandscape);

    // Publishes "loadscene" and "nxt_btn".
    const Operations& operations() const override;

    // Called by the engine every frame while enabled and active: forces
    // landscape-left (unless the scene inherits the orientation), gives a
    // released back key to on_back_key, then runs the scene's own per_frame.
    void update() final;

    // The scene's completion: the row's additions and before_completion, then
    // "next" is made visible, pulses endlessly and its button is enabled.
    void loadscene();
    // The "next" button's operation: disables the button, unlocks the
    // progress key if the scene has one, loads the next scene.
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
    void show(std::string_view name);
    void hide(std::string_view name);
    void set_color(std::string_view name, Color c);
    void play_sound(std::string_view name);
    void stop_sound(std::string_view name);
    void play_particles(std::string_view name);
    void stop_particles(std::string_view name);
    void cue();
    void colour_building();
    int progress(std::string_view key) const;
    void set_progress(std::string_view key, int value);
    static GameManager& gm();

private:
    Completion completion_;
    OrientationRule orientation_;
};

}  // namespace sc

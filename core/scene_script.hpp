#pragma once
// The frame every scene script follows: the per-frame orientation rule, the
// back key, the completion ("next" pulses and is offered) and the move to the
// next scene, plus the small vocabulary of acts every scene's steps use.
//
// A scene script derives from SceneScript and names its completion:
//
//   class scene3 : public SceneScript {
//   public:
//       scene3() : SceneScript({"scene4"}) {}
//       ...
//   };
//
// and publishes the common operations with its own:
//   Operations{}.add_all(SceneScript::operations()).add("step1", &scene3::step1)

#include <string>
#include <string_view>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace sc {

class SceneScript : public Behaviour {
public:
    // What the scene's "next" button leads to.
    struct Completion {
        std::string next_scene;              // loaded by nxt_btn; empty = none
        const char* progress_key = nullptr;  // set to 1 by nxt_btn while it reads 0; nullptr = none
    };
    enum class OrientationRule { ForceLandscape, Inherit };

    explicit SceneScript(Completion completion, OrientationRule rule = OrientationRule::ForceLandscape);

    // Publishes "loadscene" and "nxt_btn".
    const Operations& operations() const override;

    // Called every frame while enabled and active: forces landscape-left
    // (unless the scene inherits the orientation), gives a released back key
    // to on_back_key, then runs the scene's own per_frame.
    void update() final;

    // The scene's completion: before_completion, then "next" is made visible,
    // pulses endlessly and its button is enabled.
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
    // Called by loadscene before the common completion steps: the scene's own additions.
    virtual void before_completion() {}

    // --- The acts scene steps are made of; a missing object or component is
    // a ScriptError naming it (the step stops there). ---

    // Enables or disables the SpriteButton of the object.
    void enable_button(std::string_view name, bool on);
    // Sprite colour: shown (1, 1, 1, 1), hidden (1, 1, 1, 0), or any colour (stored unclamped).
    void show(std::string_view name);
    void hide(std::string_view name);
    void set_color(std::string_view name, Color c);
    // The object's audio source.
    void play_sound(std::string_view name);
    void stop_sound(std::string_view name);
    // The object's particle system.
    void play_particles(std::string_view name);
    void stop_particles(std::string_view name);
    // The "well done" cue (sounding.all_sound on "particles").
    void cue();

private:
    Completion completion_;
    OrientationRule orientation_;
};

}  // namespace sc

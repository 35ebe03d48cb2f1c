#pragma once
// The sprite toolkit's button: a tappable sprite that scales while held,
// swaps sprites, plays its sounds and invokes operations by name on a target
// object (TouchDown on press, TouchUp on a release over the button: one
// that comes up off it, even in the frame it left, invokes nothing).
// Disabling the component makes it start no new press.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/base/fields.hpp"
#include "platform/base/math.hpp"

namespace sc {

struct Sprite;

class SpriteButton : public Behaviour {
public:
    using Event = std::vector<std::function<void(SpriteButton&)>>;

    const char* class_name() const override { return "SpriteButton"; }
    bool is_button() const override { return true; }
    // An enabled button takes a press; a disabled one (a locked job) is answered "not yet".
    bool takes_press() const override { return true; }

    // Called once after construction by the scene loader: every field below
    // from the button's scene-data entry, with the defaults shown.
    void read_fields(const Fields& f) override;
    // Called once before the first update: finds the camera, the sprite ids,
    // and adds the collider and audio source the button needs if missing.
    void start() override;
    // Called every frame while enabled and active: starts a press when a
    // touch or the mouse goes down on the button.
    void update() override;
    // Called whenever the component becomes enabled and active: clears
    // buttonDown, so a press left over from before (its routine stopped by
    // deactivation) no longer blocks.
    void on_enable() override;

    // Camera the pointer is tested through; found at start when empty: the
    // first camera up the object's parents, else an active camera object
    // whose name contains "2D" (the scene's 2D camera), else the main camera.
    ObjectRef viewCamera;
    int ObjectNumber = 0;  // 0 = no argument, else the argument of TouchDown / TouchUp
    std::string buttonDownSprite, buttonUpSprite, buttonPressedSprite;  // empty = no change
    int buttonDownSpriteId = -1, buttonUpSpriteId = -1, buttonPressedSpriteId = -1;
    // Clip names, played on the object's audio source; empty = none.
    std::string buttonDownSound, buttonUpSound, buttonPressedSound;
    ObjectRef targetObject;   // receives TouchDown / TouchUp
    std::string TouchDown;    // operation invoked on press; empty = none
    std::string TouchUp;      // operation invoked on release over the button; empty = none
    Event ButtonPressedEvent, ButtonAutoFireEvent, ButtonDownEvent, ButtonUpEvent;
    Sprite* sprite = nullptr;  // the object's own sprite, found at start
    // A press is being handled. Cleared when the pointer has left the button
    // and the scale-back is done, although the press goes on following it.
    bool buttonDown = false;
    float targetScale = 1.1f;  // scale factor while held; 1 = no scaling
    float scaleTime = 0.05f;   // real seconds of the scale change
    float pressedWaitTime = 0.3f;  // real seconds the pressed sprite stays

private:
    static constexpr int kMouse = -1;

    // A press routine is still following its pointer after clearing
    // buttonDown; no second press starts until it ends.
    bool tracking_ = false;

    GameObject* find_camera() const;
    // The ray through `screen` hits this button's collider; with `occlusion`,
    // no other collider lies nearer than that hit (less a small margin).
    bool hit(Vec2 screen, bool occlusion) const;
    // The pointer of `finger` this frame: where it is (none once its touch
    // has gone) and whether it is still held.
    struct PointerNow {
        std::optional<Vec2> at;
        bool held = false;
    };
    PointerNow pointer_of(int finger) const;
    Routine press(int finger);
    // Sets the scale for the real time since `t0`; true once the change is done.
    bool scale_step(Vec3 base, float from, float to, float t0);
    void play(const std::string& clip);
    void show_sprite(int id);
    void invoke_target(const std::string& op);
    void raise(const Event& e);
};

}  // namespace sc

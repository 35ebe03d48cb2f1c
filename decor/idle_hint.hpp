#pragma once
// A friendly pointer for a child who does not know what to do next: when
// something of the story is offered (an item to drag, a button to press) and
// the child has not touched the screen for a few seconds, this object's
// picture (a ring) pulses over the thing to touch and, for a piece that goes
// somewhere, glides from it to its place and starts again. Any touch hides
// it and starts the count again.
//
// It only reads what the scene already offers: whatever takes a press now
// and lies in the camera's view, the one under the hint arrow first when the
// arrow shows; where a piece goes is its silhouette (slot items) or its
// arrow's target (tools). It takes no touch itself, plays no sound and
// writes nothing.
// Scene data, on a new object early in the file (so that a touch hides it
// before anything behind it looks at the touch):
//   {"name": "hint", "sprite": {"image": "hint_ring", "size": [1.5, 1.5], "order": 250},
//    "behaviours": [{"class": "IdleHint"}]}
// Fields: "idleSeconds" (4: untouched this long while something is offered),
// "glideSeconds" (1.2: from a piece to its place), "skip" (names of objects
// never pointed at: the grown-ups' button).

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"

namespace sc {

class IdleHint : public Behaviour {
public:
    const char* class_name() const override { return "IdleHint"; }
    // Scene data: reads the fields above.
    void read_fields(const Fields& f) override;
    // Once the scene is built: hidden.
    void awake() override;
    // Every frame: counts the untouched time, shows or hides the pointer and moves it.
    void update() override;

    bool showing() const;
    // What the pointer shows now: the thing to touch, and where it goes.
    GameObject* target() const { return target_.get(); }
    std::optional<Vec3> destination() const { return to_; }

    // What the story offers now: the thing to touch first, or nullptr.
    GameObject* offered() const;
    // Where a piece being offered goes, if it goes somewhere.
    static std::optional<Vec3> destination_of(const GameObject& item);

private:
    void hide();
    void show(float t);

    float idle_seconds_ = 4;
    float glide_seconds_ = 1.2f;
    float idle_ = 0;     // seconds untouched while something is offered
    std::vector<std::string> skip_;
    Handle<GameObject> target_;
    std::optional<Vec3> to_;
    Vec3 rest_scale_{1, 1, 1};
};

}  // namespace sc

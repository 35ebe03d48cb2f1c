#pragma once
// Something in the picture that answers a tap of its own while the story
// goes on: a cloud wiggles, the sun bounces, a loader smiles back, a truck
// honks. It is decoration only:
//   - it takes only the taps nothing else takes (no collider and no UI
//     button under the finger), so a story item always comes first and the
//     engine's "not yet" stays where it was;
//   - it changes nothing the story reads: a piece of scenery ("of" names a
//     sprite the story never moves, or its own object) is wiggled, bounced
//     or squashed in its angle and scale only, and put back exactly; a
//     character or vehicle of the story is answered by this object's own
//     picture popping out beside it ("move": "pop");
//   - it uses no random numbers, no timers and no tweens of the engine.
// Scene data, on a new object (its sprite is the popping picture):
//   {"class": "Touchable", "of": "truck2", "move": "pop", "offset": [0, 2, 0],
//    "tapSound": "toy_horn"}
// A picture smaller than a finger takes taps a little around it (2.4 units
// a side at least).
// Fields: "of" (whose picture takes the tap; this object when absent),
// "move" (wiggle, bounce, squash or pop; wiggle by default), "tapSound"
// (required: played once a tap, a `sound NAME` line headless), "area" (a
// hit size in world units centred on the picture, in place of its drawn
// size), "offset" (where a pop starts, from the picture's centre),
// "seconds" (length of one answer, 0.6 by default), "onCamera" (a place
// [x, y] from the main camera that this object keeps, so that it stays in
// view wherever the camera goes: the sun).

#include <string>

#include "platform/engine/behaviour.hpp"
#include "platform/base/fields.hpp"
#include "platform/base/math.hpp"

namespace sc {

class Touchable : public Behaviour {
public:
    enum class Move { Wiggle, Bounce, Squash, Pop };

    const char* class_name() const override { return "Touchable"; }
    // Scene data: reads the fields above.
    void read_fields(const Fields& f) override;
    // Once the scene is built: hides the popping picture until a tap.
    void awake() override;
    // Every frame: goes on with an answer, and starts one when a press that
    // nothing took lands on its picture and on no touchable in front of it.
    void update() override;

    // The picture taking the tap, where it is drawn now (empty when hidden).
    Bounds hit_area() const;
    // Its sorting order: the front-most of several under a finger answers.
    int order() const;
    bool answering() const { return t_ >= 0; }
    const std::string& sound() const { return sound_; }
    Move move() const { return move_; }
    // The object whose angle, scale or picture the answer changes.
    GameObject& moved() const;
    // Plays the answer from its start, as a tap does.
    void answer();

    // The touchable whose picture is front-most at `world` and not hidden
    // there by something drawn in front of it, or nullptr.
    static Touchable* at(const Engine& engine, Vec2 world);
    // The same for a press: nullptr when a UI button or a collider is there
    // to take it.
    static Touchable* reached(const Engine& engine, Vec2 world);

private:
    GameObject& picture() const;
    bool gone() const;   // "of" named an object that has been destroyed
    void pose(float u);   // u: 0 .. 1 through the answer
    void rest();
    void keep_on_camera();

    ObjectRef of_;
    Move move_ = Move::Wiggle;
    std::string sound_;
    Vec2 area_{0, 0};
    bool has_area_ = false;
    Vec3 offset_{0, 0, 0};
    float seconds_ = 0.6f;
    bool at_tap_ = false;
    Vec3 tap_{0, 0, 0};   // where the last tap landed
    bool on_camera_ = false;
    Vec2 camera_place_{0, 0};
    float t_ = -1;   // seconds into the answer; negative at rest
    Vec3 rest_scale_{1, 1, 1};
    Vec3 rest_euler_{0, 0, 0};
};

}  // namespace sc

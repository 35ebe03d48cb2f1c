#pragma once
// The first tweening library: tweens of a transform that read like a
// sentence.
//
//   tweens.move(obj, {-10.38f, -0.608f, 0}, 1).ease(ease::linear).on_complete(*this, [this] { step2(); });
//   tweens.scale(obj, {1.071f, 1.071f, 0}, 0.5f).loops(-1).delay(0.5f);
//
// Absolute tweens (move, move_x, scale, rotate_to, jump) take their start
// value when they first play (after the delay) and set the property to
// start + (end - start) * ease(t). Relative tweens (rotate_by) and every
// incremental loop apply their change as increments each frame, so two
// running on one property add up. Several tweens may run on one object at
// once; each completes on its own. Time is in seconds; the default ease is
// OutQuad.
//
// A completion is owned by the behaviour that asks for it (see Callback in
// behaviour.hpp): it does not run once that behaviour is gone.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/base/ease.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"

namespace sc {

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    enum class Kind { Move, MoveX, Scale, RotateBy, RotateTo, Jump };

    Tween& ease(EaseFn e) { ease_ = e; return *this; }
    Tween& delay(float seconds) { delay_ = seconds; return *this; }
    // count -1 = endless.
    Tween& loops(int count, LoopType type = LoopType::Restart) { loops_ = count; loop_type_ = type; return *this; }
    // Runs `fn` when the tween completes, if `owner` still exists then.
    Tween& on_complete(Behaviour& owner, std::function<void()> fn) { return on_complete(Callback(owner, std::move(fn))); }
    Tween& on_complete(Callback fn) { on_complete_ = std::move(fn); return *this; }

    Kind kind() const { return kind_; }
    bool paused() const { return paused_; }
    bool playing_started() const { return started_; }  // past its delay at least once
    float elapsed() const { return float(elapsed_); }
    int completed_loops() const { return loop_index_; }
    GameObject* target() const { return target_.get(); }

private:
    friend class Tweener;
    Kind kind_ = Kind::Move;
    Handle<GameObject> target_;
    Space space_ = Space::Self;
    Vec3 from_{}, to_{}, by_{};   // by_: change over one loop (relative / incremental)
    Vec3 requested_{};            // rotate_to: the angles asked for, set exactly at the end
    Vec3 applied_{};              // relative change applied so far in this loop
    float jump_power_ = 0;
    int jumps_ = 1;
    float duration_ = 0;
    float delay_ = 0;
    // Times are totalled in double and end within kTweenTimeTolerance, so a
    // tween N frames long ends on its Nth frame.
    double delay_left_ = 0;
    double elapsed_ = 0;          // time into the current loop
    int loops_ = 1;
    int loop_index_ = 0;
    LoopType loop_type_ = LoopType::Restart;
    EaseFn ease_ = &ease::out_quad;
    bool started_ = false;
    bool paused_ = false;
    bool done_ = false;
    bool killed_ = false;
    bool has_start_ = false;      // start value captured
    Vec3 origin_{};               // value at the very first start, for restart
    bool delay_armed_ = false;    // delay_left_ set from delay_ (at the first update, or by restart)
    bool waiting_ = true;         // in its delay (before the first play, or after a restart)
    Callback on_complete_;
    Tween* next_of_object_ = nullptr;  // the next requested for the same object
};

class Tweener {
public:
    Tweener();
    ~Tweener();

    // Hears a ScriptError thrown by a completion callback (set by the engine,
    // which writes it to the debug log); the other tweens of the pass run on.
    // Without one the error leaves update().
    void set_reporter(std::function<void(const std::string&)> r) { reporter_ = std::move(r); }

    // Moves the world position to `to`.
    Tween& move(GameObject& obj, Vec3 to, float duration);
    // Moves the world x only.
    Tween& move_x(GameObject& obj, float to, float duration);
    // Scales the local scale to `to`.
    Tween& scale(GameObject& obj, Vec3 to, float duration);
    // Rotates by `by` degrees about the object's own axes or the world's (added to the current rotation).
    Tween& rotate_by(GameObject& obj, Vec3 by, float duration, Space space = Space::Self);
    // Rotates to the angles `to` the shortest way.
    Tween& rotate_to(GameObject& obj, Vec3 to, float duration);
    // Moves the world position to `to` in `jumps` hops of height `power`.
    Tween& jump(GameObject& obj, Vec3 to, float power, int jumps, float duration);

    // Acting on every tween of an object; each returns how many it touched.
    int pause(GameObject& obj);
    int play(GameObject& obj);
    // Rewinds to the start (the value each had when it first played), delay included, and plays.
    int restart(GameObject& obj);
    // Removes without completing.
    int kill(GameObject& obj);

    // Advances every tween by dt seconds. Callbacks may add or kill tweens,
    // including their own.
    void update(float dt);

    size_t count() const;                     // live tweens
    size_t count(const GameObject& obj) const;
    std::vector<const Tween*> tweens_of(const GameObject& obj) const;
    void clear();

private:
    Tween& add(Tween::Kind kind, GameObject& obj, float duration);
    void step(Tween& t, float frame_dt);
    void apply(Tween& t, float eased_prev, float eased_now);
    void begin(Tween& t);
    bool end_loop(Tween& t);      // true when that was the last loop
    void rewind(Tween& t);
    void retire(Tween& t);        // killed: it no longer runs nor counts
    // Erases the killed and finished tweens: at the end of an update, and
    // from a kill outside one once they are half of all, so that killing the
    // tweens of each object in turn costs constant time a call on average.
    void sweep();
    void sweep_if_worth_it();
    // Calls fn on each live tween of the object, in the order requested.
    template <class Fn> void each_of(const GameObject& obj, Fn fn) const;
    static bool incremental(const Tween& t);
    static Vec3 read(const Tween& t);
    static void write(Tween& t, Vec3 v);
    static void add_to(Tween& t, Vec3 d);
    static Vec3 offset(const Tween& t, float p);
    std::vector<std::unique_ptr<Tween>> tweens_;      // in the order they were requested
    // Each object's tweens, by object id: a chain through next_of_object_ in
    // the order requested, the killed and finished ones until swept.
    struct Chain {
        Tween* first = nullptr;
        Tween* last = nullptr;
    };
    std::unordered_map<uint64_t, Chain> by_object_;
    size_t retired_ = 0;          // killed or finished since the last sweep
    std::function<void(const std::string&)> reporter_;
    int updating_ = 0;            // update() depth: tweens are only erased outside it
};

}  // namespace sc

#pragma once
// The second tweening library, asked with named arguments (hence ArgTweener):
// moveTo, scaleTo and rotateTo, at most one of each kind on an object, and a
// completion that names an operation. (The first, tween.hpp, is asked in
// chained calls and runs as many tweens on an object as it is given.)
//
//   arg_tweens.move_to(arrow, {{"position", target}, {"easeType", "easeOutSine"},
//                              {"time", 0.5f}, {"loopType", "pingPong"}});
//
// Arguments (keys case-insensitive): "position" (Vec3), "x", "y", "z"
// (floats; the axes not named keep their value), "time" (default 1 s),
// "speed" (units or degrees per second; the duration becomes distance /
// speed), "delay", "easeType" (default easeOutExpo), "loopType" ("none",
// "loop", "pingPong"), "oncomplete" (an operation name), "oncompletetarget"
// (the object receiving it; default the tweened object), "islocal" (bool).
//
// Start values are taken when the tween first plays (after its delay).
// rotateTo brings the target within one turn of the start angle before it
// derives the duration: when the end is more than half a turn below
// (above) the start it is moved one turn up (down).
//
// A request identical to a running (or paused) one of the same kind on the
// same object is ignored; a different one replaces it. Tweens belong to the
// object, not to the behaviour that asked for them.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/ease.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"

namespace sc {

class ArgValue {
public:
    using Var = std::variant<float, Vec3, std::string, GameObject*, bool>;
    ArgValue(float f) : v_(f) {}
    ArgValue(double d) : v_(float(d)) {}
    ArgValue(int i) : v_(float(i)) {}
    ArgValue(Vec3 v) : v_(v) {}
    ArgValue(const char* s) : v_(std::string(s)) {}
    ArgValue(std::string s) : v_(std::move(s)) {}
    ArgValue(GameObject* o) : v_(o) {}
    ArgValue(GameObject& o) : v_(&o) {}
    ArgValue(bool b) : v_(b) {}
    const Var& var() const { return v_; }
    friend bool operator==(const ArgValue&, const ArgValue&) = default;

private:
    Var v_;
};

using Args = std::vector<std::pair<std::string, ArgValue>>;

class ArgTweener {
public:
    enum class Kind { Move, Scale, Rotate };
    enum class Loop { None, Loop, PingPong };

    // Invokes a named operation on an object (oncomplete); set by the engine.
    using Invoker = std::function<void(GameObject& target, const std::string& op)>;
    // Hears what is wrong with a request (an unknown argument, a value of the
    // wrong type, an unknown ease or loop type); set by the engine, which
    // writes it to the debug log. The request still runs, with the default
    // for what was wrong.
    using Reporter = std::function<void(const std::string& error)>;

    ArgTweener();
    ~ArgTweener();
    void set_invoker(Invoker inv) { invoker_ = std::move(inv); }
    void set_reporter(Reporter r) { reporter_ = std::move(r); }

    void move_to(GameObject& obj, const Args& args);
    void scale_to(GameObject& obj, const Args& args);
    void rotate_to(GameObject& obj, const Args& args);

    void pause(GameObject& obj);
    void resume(GameObject& obj);
    void stop(GameObject& obj);

    void update(float dt);

    size_t count() const;
    size_t count(const GameObject& obj) const;
    void clear();

    // What a running tween looks like, for tests and the debugger.
    struct Info {
        Kind kind;
        Loop loop;
        float duration;
        float delay;
        bool paused;
        Vec3 from, to;
        bool started;
    };
    std::vector<Info> tweens_of(const GameObject& obj) const;

private:
    struct Item;
    void add(Kind kind, GameObject& obj, const Args& args);
    void advance(Item& it, GameObject& obj, float frame_dt);
    void complete_cycle(Item& it, GameObject& obj);
    void kill(Item& it);
    // Erases the killed tweens: at the end of an update, and from a request
    // or stop outside one once they are half of all, so that a request costs
    // constant time on average however many tweens run.
    void sweep();
    void sweep_if_worth_it();
    const std::vector<Item*>* of(const GameObject& obj) const;
    std::vector<std::unique_ptr<Item>> items_;            // in the order they were requested
    std::unordered_map<uint64_t, std::vector<Item*>> by_object_;  // by object id, killed ones until swept
    size_t killed_ = 0;
    Invoker invoker_;
    Reporter reporter_;
    int updating_ = 0;  // update() depth: items are only erased outside it
};

}  // namespace sc

#pragma once
// A behaviour: game code attached to an object. The engine calls its hooks in
// a fixed order (see engine.hpp for the frame); every hook runs on the main
// thread, one at a time, and none may wait.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/errors.hpp"
#include "platform/base/handle.hpp"
#include "platform/base/routine.hpp"

namespace sc {

class Engine;
class Fields;
class GameObject;
struct Collider;
class Behaviour;

// What an operation is invoked with: nothing, an integer or an object.
using OpArg = std::variant<std::monostate, int, GameObject*>;
inline OpArg op_arg(std::optional<int> n) { return n ? OpArg(*n) : OpArg(); }

// The operations a behaviour class publishes by name, so that buttons,
// delayed calls and animation events can invoke them, with an optional
// integer argument, or another behaviour with an object. Built once per class:
//
//   const Operations& operations() const override {
//       static const Operations ops = Operations{}
//           .add("step1", &scene2::step1)
//           .add("step2", &scene9::step2)     // void step2(GameObject& obj)
//           .add("step6", &scene2::step6);
//       return ops;
//   }
//
// An operation taking no argument ignores one; an integer one reads a missing
// argument as 0; an object one needs an object, and an operation invoked
// with the wrong kind of argument is a ScriptError naming it.
class Operations {
public:
    using Fn = std::function<void(Behaviour&, const OpArg&)>;

    template <class T>
    Operations add(std::string name, void (T::*m)()) && {
        ops_.emplace_back(std::move(name), [m](Behaviour& b, const OpArg&) { (static_cast<T&>(b).*m)(); });
        return std::move(*this);
    }
    template <class T>
    Operations add(std::string name, void (T::*m)(int)) && {
        ops_.emplace_back(name, [m, name](Behaviour& b, const OpArg& a) {
            if (std::holds_alternative<GameObject*>(a))
                throw ScriptError("operation \"" + name + "\" takes a number, not an object");
            (static_cast<T&>(b).*m)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
        });
        return std::move(*this);
    }
    template <class T>
    Operations add(std::string name, void (T::*m)(GameObject&)) && {
        ops_.emplace_back(name, [m, name](Behaviour& b, const OpArg& a) {
            GameObject* const* o = std::get_if<GameObject*>(&a);
            if (!o || !*o) throw ScriptError("operation \"" + name + "\" needs an object");
            (static_cast<T&>(b).*m)(**o);
        });
        return std::move(*this);
    }
    // An operation of a base class, reused by a derived class's table.
    Operations add_all(const Operations& base) && {
        for (auto& op : base.ops_) ops_.push_back(op);
        return std::move(*this);
    }

    const Fn* find(std::string_view name) const {
        for (auto& [n, f] : ops_)
            if (n == name) return &f;
        return nullptr;
    }
    const std::vector<std::pair<std::string, Fn>>& all() const { return ops_; }

private:
    std::vector<std::pair<std::string, Fn>> ops_;
};

// A callback owned by the behaviour that asked for it: calling it runs the
// function only while that behaviour exists and is not being destroyed, and
// a ScriptError inside it is written to the debug log instead of escaping.
// Tween completions take only these, so a completion cannot call into a
// destroyed behaviour:
//
//   tweens.move(obj, to, 1).on_complete(*this, [this] { step2(); });
//   tweens.move(obj, to, 1).on_complete(guard([this] { step2(); }));
class Callback {
public:
    Callback() = default;
    Callback(Behaviour& owner, std::function<void()> fn);
    // For code that no behaviour owns (the engine's own tests): always runs.
    static Callback unowned(std::function<void()> fn);

    void operator()() const;
    explicit operator bool() const { return bool(fn_); }

private:
    Handle<Behaviour> owner_;
    bool owned_ = false;
    std::function<void()> fn_;
};

class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    // The class name as scene data and `dump` spell it ("drag2").
    virtual const char* class_name() const = 0;

    // --- Hooks, in the order the engine calls them ---

    // Scene data: read this behaviour's fields. Called once, right after it is
    // constructed by the scene loader, before any object of the scene wakes.
    virtual void read_fields(const Fields&) {}
    // Once, when its object is first active in the hierarchy (for a loaded
    // scene: after every object exists and every reference is resolved).
    virtual void awake() {}
    // Whenever the behaviour becomes enabled and active (after awake), and when it stops being so.
    virtual void on_enable() {}
    virtual void on_disable() {}
    // Once, before its first update and before any event reaches it. A
    // behaviour added at run time starts at the latest in the next frame, and
    // its first update comes in the frame after the one it was added in.
    virtual void start() {}
    // Every frame while enabled and active.
    virtual void update() {}
    // At a physics step: another collider began to overlap, still overlaps
    // (once per step), or stopped overlapping one of this object's. Sent to
    // every behaviour of both objects.
    virtual void on_trigger_enter(GameObject& /*other*/) {}
    virtual void on_trigger_stay(GameObject& /*other*/) {}
    virtual void on_trigger_exit(GameObject& /*other*/) {}
    // The pointer went down on this object's collider; is held (every frame);
    // went up after a press that began on this object.
    virtual void on_pointer_down() {}
    virtual void on_pointer_drag() {}
    virtual void on_pointer_up() {}
    // Just before the behaviour is freed (destroyed, or its scene unloaded).
    virtual void on_destroy() {}

    // Operations published by name; none by default.
    virtual const Operations& operations() const;
    // True for button components: `dump` reports their enabled state.
    virtual bool is_button() const { return false; }
    // True when a press on its object does something now (a draggable item,
    // a button); asked of enabled behaviours only. A press that nothing takes
    // is answered by the engine's "not yet" sound.
    virtual bool takes_press() const { return false; }

    // --- What a behaviour can do ---

    GameObject& object() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool started() const { return started_; }

    // Finds an object of the current scene by name; a name the scene lacks is
    // a ScriptError naming the scene and the object (the handler stops there).
    GameObject& find(std::string_view name) const;
    GameObject* try_find(std::string_view name) const;

    // Invokes one of this behaviour's operations by name. False if it has none.
    bool invoke(std::string_view op, std::optional<int> arg = std::nullopt);
    bool invoke(std::string_view op, GameObject& arg);
    // Calls operation `op` of this behaviour after `delay` seconds of game time.
    void invoke_later(std::string op, float delay);
    // Starts a timed routine owned by this behaviour; it runs at once up to its first wait.
    void start_routine(Routine r);
    // Stops every routine of this behaviour, the one calling it included (it
    // ends at its next wait) and any due in the same scheduler pass; routines
    // started afterwards run.
    void stop_routines();

    // Wraps a callback so that it runs only while this behaviour exists, and
    // so that a ScriptError inside it is logged instead of escaping.
    Callback guard(std::function<void()> fn);

    void write_log(const std::string& line) const;

    // Destroys this behaviour at the end of the frame.
    void destroy();
    bool destroying() const { return destroying_; }

    Lifetime& lifetime() { return lifetime_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Scheduler;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabled_notified_ = false;  // on_enable delivered, on_disable not yet
    bool destroying_ = false;
    uint64_t woken_frame_ = 0;  // the frame of its awake: its first update comes in a later one
    uint64_t routine_epoch_ = 0;  // raised by stop_routines: older routines are dropped
    Lifetime lifetime_;
};

}  // namespace sc

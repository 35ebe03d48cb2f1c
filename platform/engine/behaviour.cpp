/*
 * Connects a behaviour to its engine: lookups, delayed calls, routines and logging are passed on
 * to the engine reached through the owning object. They therefore need object_ to be set.
 * Operations invoked by name and owned callbacks both run through the engine's guard.
 */
#include "platform/engine/behaviour.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

const Operations& Behaviour::operations() const {
    static const Operations none;
    return none;
}

Engine& Behaviour::engine() const { return object_->engine(); }

void Behaviour::set_enabled(bool on) {
    if (enabled_ == on) return;
    // Set before the engine is told, so the new state is already visible during that call.
    enabled_ = on;
    engine().behaviour_enabled_changed(*this);
}

GameObject* Behaviour::try_find(std::string_view name) const { return engine().find(name); }

GameObject& Behaviour::find(std::string_view name) const {
    if (GameObject* o = engine().find(name)) return *o;
    throw ScriptError("scene \"" + engine().scene_name() + "\" has no object \"" + std::string(name) + "\"");
}

namespace {
bool invoke_with(Behaviour& b, std::string_view op, const OpArg& arg) {
    const Operations::Fn* fn = b.operations().find(op);
    // False means only that the name is unknown. A ScriptError from the operation, including one
    // for a wrong argument, is raised inside the guard, and the result is still true.
    if (!fn) return false;
    b.engine().guarded([&] { (*fn)(b, arg); });
    return true;
}
}  // namespace

bool Behaviour::invoke(std::string_view op, std::optional<int> arg) { return invoke_with(*this, op, op_arg(arg)); }

bool Behaviour::invoke(std::string_view op, GameObject& arg) { return invoke_with(*this, op, OpArg(&arg)); }

void Behaviour::invoke_later(std::string op, float delay) { engine().invoke_later(*this, std::move(op), delay); }

void Behaviour::start_routine(Routine r) { engine().start_routine(*this, std::move(r)); }

void Behaviour::stop_routines() { engine().stop_routines(*this); }

Callback::Callback(Behaviour& owner, std::function<void()> fn)
    : owner_(&owner), owned_(true), fn_(std::move(fn)) {}

Callback Callback::unowned(std::function<void()> fn) {
    Callback c;
    c.fn_ = std::move(fn);
    return c;
}

void Callback::operator()() const {
    if (!fn_) return;
    // An empty owner handle alone could mean either no owner or one that is gone, so the flag
    // decides.
    if (!owned_) {
        fn_();
        return;
    }
    Behaviour* owner = owner_.get();
    // A behaviour marked by destroy() exists until the frame ends, so a live handle is not enough.
    if (!owner || owner->destroying()) return;
    owner->engine().guarded(fn_);
}

Callback Behaviour::guard(std::function<void()> fn) { return Callback(*this, std::move(fn)); }

void Behaviour::write_log(const std::string& line) const { engine().log().write(line); }

void Behaviour::destroy() {
    if (destroying_) return;
    // Only marks the behaviour, so a hook may destroy its own behaviour and still finish running.
    destroying_ = true;
    engine().destroy_pending_ = true;
}

}  // namespace sc

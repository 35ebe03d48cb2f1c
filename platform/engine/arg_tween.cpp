/*
 * Runs move, scale and rotate tweens asked for with named arguments. A request is parsed once into
 * an Item, which items_ owns and by_object_ indexes by object id; start and end values are read
 * only when it first plays. Each update advances the live items, writes the eased value to the
 * object and handles the ends of cycles, where a named operation may be invoked. That operation
 * can call back into the tweener, so ending a tween only marks it killed, and a later sweep
 * removes it from both containers.
 */
#include "platform/engine/arg_tween.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>

#include "platform/base/update_pass.hpp"

namespace sc {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, so the character goes through
    // unsigned char first.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

template <class T>
const T* as(const ArgValue& v) {
    return std::get_if<T>(&v.var());
}

// Same keys (in any case) and values, in any order.
bool same_args(const Args& a, const Args& b) {
    if (a.size() != b.size()) return false;
    // Each entry of b may be matched only once, so repeated keys are counted properly: x=1, x=1
    // against x=1, x=2 fails, because the second x=1 finds its only match taken.
    std::vector<bool> used(b.size(), false);
    for (auto& [ka, va] : a) {
        bool found = false;
        for (size_t j = 0; j < b.size() && !found; ++j)
            if (!used[j] && b[j].second == va && lower(b[j].first) == lower(ka)) used[j] = found = true;
        if (!found) return false;
    }
    return true;
}

float turn_normalised(float a) {
    // fmod keeps the sign of its input, so a negative remainder needs one more turn: 450 gives 90,
    // and -90 stays -90 and then becomes 270.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}

// What a request asks for, read from its arguments.
struct Request {
    std::optional<Vec3> vec;
    std::optional<float> x, y, z;
    float time = 1;
    std::optional<float> speed;
    float delay = 0;
    EaseFn ease = &ease::out_expo;
    ArgTweener::Loop loop = ArgTweener::Loop::None;
    std::string oncomplete;
    // Tells a receiver that was given but is null or gone from one never given; only the latter
    // falls back to the tweened object.
    bool has_oncomplete_target = false;
    Handle<GameObject> oncomplete_target;
    bool local = false;
};

const char* kind_name(ArgTweener::Kind kind) {
    switch (kind) {
        case ArgTweener::Kind::Move: return "moveTo";
        case ArgTweener::Kind::Scale: return "scaleTo";
        case ArgTweener::Kind::Rotate: return "rotateTo";
    }
    return "";
}

// Reads the arguments; `bad` hears each one that cannot be used (it is
// then left at its default).
Request parse(ArgTweener::Kind kind, const Args& args, const std::function<void(const std::string&)>& bad) {
    Request r;
    // Arguments are applied in order, so when a key is repeated the last usable value wins.
    for (auto& [key, value] : args) {
        std::string k = lower(key);
        const float* f = as<float>(value);
        const std::string* s = as<std::string>(value);
        const std::string& name = key;   // the browser toolchain's clang 14 cannot capture a structured binding
        auto wrong = [&](const char* what) { bad("\"" + name + "\" must be " + what); };
        // "position" sets the target for all three kinds, while "scale" and "rotation" are
        // accepted only by their own kind and are otherwise reported as unknown.
        if (k == "position" || (k == "scale" && kind == ArgTweener::Kind::Scale) ||
            (k == "rotation" && kind == ArgTweener::Kind::Rotate)) {
            if (auto* v = as<Vec3>(value)) r.vec = *v;
            else wrong("three numbers");
        } else if (k == "x" || k == "y" || k == "z" || k == "time" || k == "speed" || k == "delay") {
            if (!f) {
                wrong("a number");
                continue;
            }
            if (k == "x") r.x = *f;
            else if (k == "y") r.y = *f;
            else if (k == "z") r.z = *f;
            else if (k == "time") r.time = *f;
            else if (k == "speed") r.speed = *f;
            else r.delay = *f;
        } else if (k == "easetype") {
            if (!s) wrong("an ease name");
            else if (auto e = find_ease(*s)) r.ease = *e;
            else bad("unknown ease \"" + *s + "\"; easeOutExpo instead");
        } else if (k == "looptype") {
            std::string l = s ? lower(*s) : std::string();
            if (l == "loop") r.loop = ArgTweener::Loop::Loop;
            else if (l == "pingpong") r.loop = ArgTweener::Loop::PingPong;
            else if (l != "none") wrong("none, loop or pingPong");
        } else if (k == "oncomplete") {
            if (s) r.oncomplete = *s;
            else wrong("an operation name");
        } else if (k == "oncompletetarget") {
            if (auto* o = as<GameObject*>(value)) {
                r.has_oncomplete_target = true;  // a null one: no receiver
                r.oncomplete_target = Handle<GameObject>(*o);
                if (!*o) bad("\"" + key + "\" names no object; no completion call");
            } else {
                wrong("an object");
            }
        } else if (k == "islocal") {
            if (auto* b = as<bool>(value)) r.local = *b;
            else wrong("true or false");
        } else {
            bad("unknown argument \"" + key + "\"");
        }
    }
    return r;
}

}  // namespace

struct ArgTweener::Item {
    Kind kind;
    Handle<GameObject> target;
    // Kept apart from the handle because sweep still needs the index key after the object is gone.
    uint64_t object_id = 0;
    Args args;  // as given, for the identical-request rule
    Request req;
    double delay_left = 0;  // times in double, as in the first library
    bool started = false;
    bool paused = false;
    bool killed = false;
    bool reverse = false;  // on pingPong's way back
    double elapsed = 0;    // into the current cycle
    float duration = 0;
    Vec3 from, to;

    Vec3 read(const GameObject& o) const {
        switch (kind) {
            case Kind::Move: return req.local ? o.local_position() : o.position();
            case Kind::Scale: return o.local_scale();
            case Kind::Rotate: {
                Vec3 e = o.local_euler();
                return {turn_normalised(e.x), turn_normalised(e.y), turn_normalised(e.z)};
            }
        }
        return {};
    }

    void write(GameObject& o, Vec3 v) const {
        switch (kind) {
            case Kind::Move:
                if (req.local) o.set_local_position(v);
                else o.set_position(v);
                break;
            case Kind::Scale: o.set_local_scale(v); break;
            case Kind::Rotate: o.set_local_euler(v); break;
        }
    }

    // Exact at both ends of a cycle.
    void write_at(GameObject& o, float p) const {
        // The ends are written directly because from + (to - from) can miss `to` by a rounding
        // error.
        if (p == 0) write(o, from);
        else if (p == 1) write(o, to);
        else write(o, from + (to - from) * p);
    }

    // When it first plays: start and end values, then the duration.
    void start(const GameObject& o) {
        started = true;
        from = read(o);
        // Single axes override the vector, and axes named by neither keep the start value:
        // position (1, 2, 3) with y = 5 ends at (1, 5, 3).
        to = req.vec.value_or(from);
        if (req.x) to.x = *req.x;
        if (req.y) to.y = *req.y;
        if (req.z) to.z = *req.z;
        if (kind == Kind::Rotate) {
            // Within one turn of the start: at most one turn up or down per axis.
            auto adjust = [](float s, float& e) {
                // From 350 to 10 the difference is -340, so the end becomes 370 and the object
                // turns 20 degrees up instead of 340 down.
                float d = e - s;
                if (d < -180) e += 360;
                else if (d > 180) e -= 360;
            };
            adjust(from.x, to.x);
            adjust(from.y, to.y);
            adjust(from.z, to.z);
        }
        // Must follow the angle adjustment, since the distance depends on it: 350 to 370 on one
        // axis at speed 40 takes 0.5 s. A speed of zero or less falls back to the time.
        duration = req.speed && *req.speed > 0 ? distance(from, to) / *req.speed : req.time;
    }

    float eased(double time) const {
        // Divides by the duration, so it may be called only when that is above zero, as advance
        // ensures. On the way back the progress is mirrored before easing, so the object retraces
        // the same curve: a quarter into the return reads the ease at 0.75.
        float u = float(time / double(duration));
        return req.ease(reverse ? 1 - u : u);
    }
};

ArgTweener::ArgTweener() = default;
ArgTweener::~ArgTweener() = default;

void ArgTweener::move_to(GameObject& obj, const Args& args) { add(Kind::Move, obj, args); }
void ArgTweener::scale_to(GameObject& obj, const Args& args) { add(Kind::Scale, obj, args); }
void ArgTweener::rotate_to(GameObject& obj, const Args& args) { add(Kind::Rotate, obj, args); }

void ArgTweener::add(Kind kind, GameObject& obj, const Args& args) {
    // One tween of a kind per object: an identical request leaves the running
    // one alone, a different one replaces it.
    std::vector<Item*>& mine = by_object_[obj.id()];
    for (Item* it : mine) {
        if (it->killed || it->kind != kind) continue;
        // The arguments are compared as given, not as parsed: spelling out time = 1 differs from
        // leaving it out, and replaces the tween.
        if (same_args(it->args, args)) return;
        // The replaced tween leaves the object where it stands, and the new one starts from there.
        kill(*it);
    }
    auto it = std::make_unique<Item>();
    it->kind = kind;
    it->target = Handle<GameObject>(&obj);
    it->object_id = obj.id();
    it->args = args;
    it->req = parse(kind, args, [&](const std::string& what) {
        if (reporter_) reporter_(std::string(kind_name(kind)) + " of \"" + obj.name() + "\": " + what);
    });
    it->delay_left = it->req.delay;
    mine.push_back(it.get());
    items_.push_back(std::move(it));
    // Must come after the new item is in `mine`: an earlier sweep could erase an emptied index
    // entry and leave that reference dangling.
    sweep_if_worth_it();
}

const std::vector<ArgTweener::Item*>* ArgTweener::of(const GameObject& obj) const {
    auto found = by_object_.find(obj.id());
    return found == by_object_.end() ? nullptr : &found->second;
}

void ArgTweener::pause(GameObject& obj) {
    if (auto* mine = of(obj))
        for (Item* it : *mine)
            if (!it->killed) it->paused = true;
}

void ArgTweener::resume(GameObject& obj) {
    if (auto* mine = of(obj))
        for (Item* it : *mine)
            if (!it->killed) it->paused = false;
}

void ArgTweener::stop(GameObject& obj) {
    if (auto* mine = of(obj))
        for (Item* it : *mine) kill(*it);
    // Waits until the loop is over, because sweep changes or erases the very list being walked.
    sweep_if_worth_it();
}

void ArgTweener::kill(Item& it) {
    // Keeps killed_ equal to the number of marked items, which the sweep threshold relies on.
    if (it.killed) return;
    it.killed = true;
    ++killed_;
}

void ArgTweener::complete_cycle(Item& it, GameObject& obj) {
    // The state changes before the operation is invoked. A finished tween is already killed by
    // then, so an operation that makes the identical request again gets a new tween instead of
    // being ignored.
    if (it.req.loop == Loop::None) kill(it);
    else if (it.req.loop == Loop::PingPong) it.reverse = !it.reverse;
    // Reached at the end of each cycle, so a looping tween invokes its operation repeatedly, and a
    // pingPong one does so at both ends.
    if (it.req.oncomplete.empty() || !invoker_) return;
    GameObject* receiver = it.req.has_oncomplete_target ? it.req.oncomplete_target.get() : &obj;
    if (receiver) invoker_(*receiver, it.req.oncomplete);
}

void ArgTweener::advance(Item& it, GameObject& obj, float frame_dt) {
    double dt = frame_dt;
    if (!it.started) {
        it.delay_left -= dt;
        // With a delay of 0.05 and frames of 0.02, the third frame leaves -0.01, so the tween
        // starts in it with 0.01 s to play. A tiny positive rest counts as over, which is why the
        // next line clamps at zero.
        if (it.delay_left > kTweenTimeTolerance) return;
        dt = std::max(0.0, -it.delay_left);  // what is left of this frame after the delay
        it.delay_left = 0;
        it.start(obj);
    }
    // A cycle that ends inside the frame hands the rest of the frame to the
    // next; a tween without duration runs one cycle a frame.
    for (;;) {
        double now = it.elapsed + dt;
        if (it.duration > 0 && now < it.duration - kTweenTimeTolerance) {
            it.elapsed = now;
            it.write_at(obj, it.eased(now));
            return;
        }
        // With a duration of 0.5, 0.4 elapsed and a frame of 0.25, `now` is 0.65: the end is
        // written and 0.15 carries into the next cycle. Without a duration nothing carries over.
        dt = it.duration > 0 ? std::max(0.0, now - double(it.duration)) : 0;
        it.elapsed = 0;
        // Written before complete_cycle, which flips the direction that decides the end reached
        // here.
        it.write_at(obj, it.reverse ? 0.0f : 1.0f);
        complete_cycle(it, obj);  // may stop, pause or replace this tween
        // The operation may have destroyed the object, so the handle is tested before `obj` is
        // used again. `it` itself stays valid, since nothing is erased during an update.
        if (it.killed || it.paused || it.duration <= 0 || !it.target) return;
    }
}

void ArgTweener::update(float dt) {
    UpdatePass pass(updating_, [this] { sweep(); });
    // By index: an oncomplete may request (the vector grows) or stop tweens,
    // its own included (marked, erased after the pass). A tween requested
    // during the pass starts with the next one.
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
        // The reference survives growth of items_ because the vector holds pointers and the items
        // themselves do not move.
        Item& it = *items_[i];
        if (it.killed) continue;
        GameObject* obj = it.target.get();
        if (!obj) {
            kill(it);  // its object is gone
            continue;
        }
        // The tween lives on its object: it waits while the object is inactive.
        if (it.paused || !obj->active_in_hierarchy()) continue;
        advance(it, *obj, dt);
    }
}

void ArgTweener::sweep() {
    if (killed_ == 0) return;
    // The index holds raw pointers into items_, so they must be removed before the items are
    // freed.
    for (const auto& it : items_) {
        if (!it->killed) continue;
        auto mine = by_object_.find(it->object_id);
        if (mine == by_object_.end()) continue;
        std::erase(mine->second, it.get());
        if (mine->second.empty()) by_object_.erase(mine);
    }
    std::erase_if(items_, [](const std::unique_ptr<Item>& it) { return it->killed; });
    killed_ = 0;
}

void ArgTweener::sweep_if_worth_it() {
    // With three items, one killed is left in place (2 > 3 fails) and a second triggers the sweep
    // (4 > 3).
    if (updating_ == 0 && killed_ * 2 > items_.size()) sweep();
}

size_t ArgTweener::count() const {
    // A tween whose object is gone is left out even before update has marked it killed.
    return size_t(std::count_if(items_.begin(), items_.end(),
                                [](const std::unique_ptr<Item>& it) { return !it->killed && it->target; }));
}

size_t ArgTweener::count(const GameObject& obj) const {
    const auto* mine = of(obj);
    if (!mine) return 0;
    return size_t(std::count_if(mine->begin(), mine->end(), [&](const Item* it) { return !it->killed && it->target.same(&obj); }));
}

void ArgTweener::clear() {
    for (auto& it : items_) kill(*it);
    // During an update the items are only marked, since advance may still be using one of them.
    if (updating_ == 0) {
        items_.clear();
        by_object_.clear();
        killed_ = 0;
    }
}

std::vector<ArgTweener::Info> ArgTweener::tweens_of(const GameObject& obj) const {
    std::vector<Info> out;
    const auto* mine = of(obj);
    if (!mine) return out;
    for (const Item* it : *mine) {
        if (it->killed || !it->target.same(&obj)) continue;
        // With a speed, the duration is unknown until start has measured the distance, so 0 is
        // reported until then.
        float duration = it->started ? it->duration : (it->req.speed ? 0.0f : it->req.time);
        out.push_back({it->kind, it->req.loop, duration, it->req.delay, it->paused, it->from, it->to, it->started});
    }
    return out;
}

}  // namespace sc

#include "platform/engine/tween.hpp"

#include <algorithm>
#include <cmath>

#include "platform/base/errors.hpp"
#include "platform/base/update_pass.hpp"

namespace sc {

namespace {

// A turn difference brought into (-180, 180].
float shortest(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    else if (d <= -180) d += 360;
    return d;
}

// One hop of a jump per 1/jumps of the eased time: a parabola, as thrown
// things fly, 0 at each landing and 1 at the top (halfway through the hop).
float arch(float p, int jumps) {
    float hops = p * float(jumps);
    float s = hops - std::floor(hops);
    return 4 * s * (1 - s);
}

}  // namespace

Tweener::Tweener() = default;
Tweener::~Tweener() = default;

// --- Requests ---

Tween& Tweener::add(Tween::Kind kind, GameObject& obj, float duration) {
    auto t = std::make_unique<Tween>();
    t->kind_ = kind;
    t->target_ = Handle<GameObject>(&obj);
    t->duration_ = duration;
    Chain& mine = by_object_[obj.id()];
    (mine.last ? mine.last->next_of_object_ : mine.first) = t.get();
    mine.last = t.get();
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

Tween& Tweener::move(GameObject& obj, Vec3 to, float duration) {
    Tween& t = add(Tween::Kind::Move, obj, duration);
    t.to_ = to;
    return t;
}

Tween& Tweener::move_x(GameObject& obj, float to, float duration) {
    Tween& t = add(Tween::Kind::MoveX, obj, duration);
    t.to_ = {to, 0, 0};  // y and z are taken from the start
    return t;
}

Tween& Tweener::scale(GameObject& obj, Vec3 to, float duration) {
    Tween& t = add(Tween::Kind::Scale, obj, duration);
    t.to_ = to;
    return t;
}

Tween& Tweener::rotate_by(GameObject& obj, Vec3 by, float duration, Space space) {
    Tween& t = add(Tween::Kind::RotateBy, obj, duration);
    t.by_ = by;
    t.space_ = space;
    return t;
}

Tween& Tweener::rotate_to(GameObject& obj, Vec3 to, float duration) {
    Tween& t = add(Tween::Kind::RotateTo, obj, duration);
    t.to_ = to;  // brought within half a turn of the start when it begins
    t.requested_ = to;
    return t;
}

Tween& Tweener::jump(GameObject& obj, Vec3 to, float power, int jumps, float duration) {
    Tween& t = add(Tween::Kind::Jump, obj, duration);
    t.to_ = to;
    t.jump_power_ = power;
    t.jumps_ = std::max(1, jumps);
    return t;
}

// --- The property each kind drives ---

bool Tweener::incremental(const Tween& t) {
    return t.kind_ == Tween::Kind::RotateBy || t.loop_type_ == LoopType::Incremental;
}

Vec3 Tweener::read(const Tween& t) {
    GameObject& o = *t.target_.get();
    switch (t.kind_) {
        case Tween::Kind::Move:
        case Tween::Kind::MoveX:
        case Tween::Kind::Jump: return o.position();
        case Tween::Kind::Scale: return o.local_scale();
        case Tween::Kind::RotateBy:
        case Tween::Kind::RotateTo: return o.local_euler();
    }
    return {};
}

void Tweener::write(Tween& t, Vec3 v) {
    GameObject& o = *t.target_.get();
    switch (t.kind_) {
        case Tween::Kind::Move:
        case Tween::Kind::Jump: o.set_position(v); break;
        case Tween::Kind::MoveX: {
            Vec3 p = o.position();
            p.x = v.x;
            o.set_position(p);
            break;
        }
        case Tween::Kind::Scale: o.set_local_scale(v); break;
        case Tween::Kind::RotateBy:
        case Tween::Kind::RotateTo: o.set_local_euler(v); break;
    }
}

void Tweener::add_to(Tween& t, Vec3 d) {
    GameObject& o = *t.target_.get();
    switch (t.kind_) {
        case Tween::Kind::Move:
        case Tween::Kind::Jump: o.set_position(o.position() + d); break;
        case Tween::Kind::MoveX: {
            Vec3 p = o.position();
            p.x += d.x;
            o.set_position(p);
            break;
        }
        case Tween::Kind::Scale: o.set_local_scale(o.local_scale() + d); break;
        case Tween::Kind::RotateBy: o.rotate(d, t.space_); break;
        case Tween::Kind::RotateTo: o.set_local_euler(o.local_euler() + d); break;
    }
}

// The change from the start at eased progress p.
Vec3 Tweener::offset(const Tween& t, float p) {
    Vec3 change = t.kind_ == Tween::Kind::RotateBy ? t.by_ : t.to_ - t.from_;
    Vec3 off = change * p;
    if (t.kind_ == Tween::Kind::Jump) off.y += t.jump_power_ * arch(p, t.jumps_);
    return off;
}

// --- Playing ---

void Tweener::begin(Tween& t) {
    t.waiting_ = false;
    t.started_ = true;
    if (t.has_start_) return;  // a restart plays from the very first start again
    t.from_ = read(t);
    t.origin_ = t.from_;
    t.has_start_ = true;
    if (t.kind_ == Tween::Kind::MoveX) t.to_ = {t.to_.x, t.from_.y, t.from_.z};
    if (t.kind_ == Tween::Kind::RotateTo)
        t.to_ = {t.from_.x + shortest(t.to_.x - t.from_.x), t.from_.y + shortest(t.to_.y - t.from_.y),
                 t.from_.z + shortest(t.to_.z - t.from_.z)};
}

// Absolute tweens set the property; relative ones and incremental loops add
// what changed since the last frame, so that several add up.
void Tweener::apply(Tween& t, float eased_prev, float eased_now) {
    if (incremental(t)) {
        Vec3 now = offset(t, eased_now);
        add_to(t, now - t.applied_);
        t.applied_ = now;
        return;
    }
    if (eased_now == 0) write(t, t.from_);
    else if (eased_now == 1) write(t, t.kind_ == Tween::Kind::RotateTo ? t.requested_ : t.to_);  // the angles asked for
    else write(t, t.from_ + offset(t, eased_now));
}

bool Tweener::end_loop(Tween& t) {
    ++t.loop_index_;
    t.elapsed_ = 0;
    if (t.loops_ >= 0 && t.loop_index_ >= t.loops_) return true;
    switch (t.loop_type_) {
        case LoopType::Restart:
            if (incremental(t)) {  // back to where this loop began, keeping what others added
                add_to(t, Vec3{} - t.applied_);
                t.applied_ = {};
            }
            break;
        case LoopType::Yoyo: break;  // the next loop runs backwards from here
        case LoopType::Incremental: t.applied_ = {}; break;
    }
    return false;
}

void Tweener::step(Tween& t, float frame_dt) {
    double dt = frame_dt;
    if (t.paused_) return;
    if (!t.delay_armed_) {
        t.delay_left_ = t.delay_;
        t.delay_armed_ = true;
    }
    if (t.waiting_) {
        t.delay_left_ -= dt;
        if (t.delay_left_ > kTweenTimeTolerance) return;
        dt = std::max(0.0, -t.delay_left_);  // what is left of this frame after the delay
        t.delay_left_ = 0;
        begin(t);
    }
    auto backwards = [&] { return t.loop_type_ == LoopType::Yoyo && t.loop_index_ % 2 == 1; };
    auto eased = [&](double time) {
        float u = float(time / double(t.duration_));
        return t.ease_(backwards() ? 1 - u : u);
    };
    // A loop that ends inside the frame hands the rest of the frame to the next.
    // A tween without duration runs one loop a frame.
    for (;;) {
        double prev = t.elapsed_;
        double now = prev + dt;
        if (t.duration_ > 0 && now < t.duration_ - kTweenTimeTolerance) {
            t.elapsed_ = now;
            apply(t, eased(prev), eased(now));
            return;
        }
        float prev_eased = t.duration_ > 0 ? eased(prev) : (backwards() ? 1.0f : 0.0f);
        apply(t, prev_eased, backwards() ? 0.0f : 1.0f);
        dt = t.duration_ > 0 ? std::max(0.0, now - double(t.duration_)) : 0;
        if (end_loop(t)) {
            t.done_ = true;
            ++retired_;
            if (t.on_complete_) {
                Callback fn = std::move(t.on_complete_);
                t.on_complete_ = Callback{};
                try {
                    fn();
                } catch (const ScriptError& e) {
                    if (!reporter_) throw;
                    reporter_(e.what());
                }
            }
            return;
        }
        if (t.duration_ <= 0) return;
    }
}

void Tweener::update(float dt) {
    UpdatePass pass(updating_, [this] { sweep(); });
    // By index: callbacks may add tweens (the vector grows) or kill any,
    // their own included (marked, erased after the pass). A tween added
    // during the pass starts with the next one, not a frame early.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.killed_ || t.done_) continue;
        if (!t.target_) {
            retire(t);  // its object is gone
            continue;
        }
        step(t, dt);
    }
}

void Tweener::sweep() {
    if (retired_ == 0) return;
    auto gone = [](const Tween* t) { return t->killed_ || t->done_; };
    for (auto it = by_object_.begin(); it != by_object_.end();) {
        Chain& c = it->second;
        Tween** link = &c.first;
        c.last = nullptr;
        for (Tween* t = c.first; t; t = t->next_of_object_) {
            if (gone(t)) continue;
            *link = t;
            link = &t->next_of_object_;
            c.last = t;
        }
        *link = nullptr;
        if (!c.last) it = by_object_.erase(it);
        else ++it;
    }
    std::erase_if(tweens_, [&](const std::unique_ptr<Tween>& t) { return gone(t.get()); });
    retired_ = 0;
}

void Tweener::sweep_if_worth_it() {
    if (updating_ == 0 && retired_ * 2 > tweens_.size()) sweep();
}

void Tweener::retire(Tween& t) {
    if (t.killed_ || t.done_) return;
    t.killed_ = true;
    t.on_complete_ = Callback{};  // let go of what the completion holds now, as an erase would
    ++retired_;
}

template <class Fn>
void Tweener::each_of(const GameObject& obj, Fn fn) const {
    auto found = by_object_.find(obj.id());
    if (found == by_object_.end()) return;
    for (Tween* t = found->second.first; t; t = t->next_of_object_)
        if (!t->killed_ && !t->done_ && t->target_.same(&obj)) fn(*t);
}

// --- Acting on an object's tweens ---

void Tweener::rewind(Tween& t) {
    if (t.has_start_) {
        write(t, t.origin_);
        t.from_ = t.origin_;
    }
    t.applied_ = {};
    t.elapsed_ = 0;
    t.loop_index_ = 0;
    t.delay_left_ = t.delay_;
    t.delay_armed_ = true;
    t.waiting_ = true;
    t.paused_ = false;
}

int Tweener::pause(GameObject& obj) {
    int n = 0;
    each_of(obj, [&](Tween& t) {
        if (t.paused_) return;
        t.paused_ = true;
        ++n;
    });
    return n;
}

int Tweener::play(GameObject& obj) {
    int n = 0;
    each_of(obj, [&](Tween& t) {
        if (!t.paused_) return;
        t.paused_ = false;
        ++n;
    });
    return n;
}

int Tweener::restart(GameObject& obj) {
    int n = 0;
    each_of(obj, [&](Tween& t) {
        rewind(t);
        ++n;
    });
    return n;
}

int Tweener::kill(GameObject& obj) {
    int n = 0;
    each_of(obj, [&](Tween& t) {
        retire(t);
        ++n;
    });
    sweep_if_worth_it();
    return n;
}

size_t Tweener::count() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const std::unique_ptr<Tween>& t) {
        return !t->killed_ && !t->done_ && t->target_;
    }));
}

size_t Tweener::count(const GameObject& obj) const { return tweens_of(obj).size(); }

std::vector<const Tween*> Tweener::tweens_of(const GameObject& obj) const {
    std::vector<const Tween*> out;
    each_of(obj, [&](const Tween& t) { out.push_back(&t); });
    return out;
}

void Tweener::clear() {
    for (auto& t : tweens_) retire(*t);
    if (updating_ == 0) {
        tweens_.clear();
        by_object_.clear();
        retired_ = 0;
    }
}

}  // namespace sc

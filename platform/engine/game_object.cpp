/*
 * Keeps a tree of scene objects, each storing only local position, angles and scale; world values
 * are worked out by walking up the parents on every call, so nothing cached can go stale. Setters
 * that take world values convert them into the parent's space first. Changes to name, effective
 * activity, behaviours and destruction are passed on to the engine through engine_. Bounds are
 * built on the same transforms and come back empty for objects that are inactive or being
 * destroyed.
 */
#include "platform/engine/game_object.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/engine.hpp"

namespace sc {

namespace {

Vec3 rotate_z(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale has no inverse, so the axis collapses to 0 and no infinity or NaN gets into stored
// transforms.
float safe_div(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::set_name(std::string n) {
    if (n == name_) return;
    std::string old = std::exchange(name_, std::move(n));
    // Called once name_ already holds the new name; the old one is passed along because the object
    // no longer has it.
    engine_->renamed(*this, old);
}

bool GameObject::active_in_hierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::set_active(bool on) {
    if (active_ == on) return;
    bool before = active_in_hierarchy();
    active_ = on;
    // Only a change in the effective state is reported: switching on a child under an inactive
    // parent flips active_ but tells the engine nothing.
    if (before != active_in_hierarchy()) engine_->activation_changed(*this);
}

void GameObject::set_parent(GameObject* p, bool keep_world) {
    if (p == parent_) return;
    // The walk starts at p itself, so parenting an object to itself is refused as well as to a
    // descendant.
    for (GameObject* a = p; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    // Read before the links change, since afterwards these calls would go through the new parent.
    Vec3 wp = position(), we = euler(), ws = lossy_scale();
    bool was_active = active_in_hierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (keep_world) {
        set_position(wp);
        set_euler(we);
        Vec3 ps = p ? p->lossy_scale() : Vec3{1, 1, 1};
        // World scale divided by the parent's: 6 under a parent of scale 3 is stored as 2. An axis
        // the parent scales to 0 is stored as 0.
        local_scale_ = {safe_div(ws.x, ps.x), safe_div(ws.y, ps.y), safe_div(ws.z, ps.z)};
    }
    if (was_active != active_in_hierarchy()) engine_->activation_changed(*this);
}

GameObject* GameObject::find_descendant(std::string_view n) const {
    for (GameObject* c : children_) {
        // A child is tested before its own subtree, and that subtree before the next sibling.
        if (c->name_ == n) return c;
        if (GameObject* d = c->find_descendant(n)) return d;
    }
    return nullptr;
}

Vec3 GameObject::position() const {
    if (!parent_) return local_pos_;
    return transform_point_of(parent_, local_pos_);
}

Vec3 GameObject::transform_point_of(const GameObject* frame, Vec3 local) {
    Vec3 s = frame->lossy_scale();
    // Scale first, then turn, then move. Local (1, 0) in a frame at (10, 0) with scale 2 and angle
    // 90 becomes (2, 0), then (0, 2), then (10, 2).
    return frame->position() + rotate_z(scale_mul(local, s), frame->euler().z);
}

void GameObject::set_position(Vec3 world) {
    if (!parent_) {
        local_pos_ = world;
        return;
    }
    local_pos_ = parent_->inverse_transform_point(world);
}

Vec3 GameObject::euler() const {
    Vec3 e = local_euler_;
    // Angles are summed without wrapping, so 270 under 180 reads as 450; set_euler subtracts the
    // same sum and gets the local angles back.
    for (const GameObject* p = parent_; p; p = p->parent_) e += p->local_euler_;
    return e;
}

void GameObject::set_euler(Vec3 world) {
    Vec3 pe = parent_ ? parent_->euler() : Vec3{};
    local_euler_ = world - pe;
}

Vec3 GameObject::lossy_scale() const {
    Vec3 s = local_scale_;
    for (const GameObject* p = parent_; p; p = p->parent_) s = scale_mul(s, p->local_scale_);
    return s;
}

void GameObject::rotate(Vec3 by, Space) {
    // Rotations about z compose the same about the object's own axes and the
    // world's; x and y are kept as plain angles.
    local_euler_ += by;
}

void GameObject::translate(Vec3 by, Space space) {
    // Turned into world axes first, because the step is added to the world position; set_position
    // then converts the result to the parent's space.
    if (space == Space::Self) by = rotate_z(by, euler().z);
    set_position(position() + by);
}

Vec3 GameObject::right() const { return rotate_z({1, 0, 0}, euler().z); }

Vec3 GameObject::transform_point(Vec3 local) const { return transform_point_of(this, local); }

Vec3 GameObject::inverse_transform_point(Vec3 world) const {
    // Undoes transform_point_of in reverse order: take off the position, turn back, then divide by
    // the scale.
    Vec3 d = rotate_z(world - position(), -euler().z);
    Vec3 s = lossy_scale();
    return {safe_div(d.x, s.x), safe_div(d.y, s.y), safe_div(d.z, s.z)};
}

namespace {
template <class T>
T& need(T* p, const GameObject& o, const char* what) {
    if (!p) throw ScriptError("object \"" + o.name() + "\" has no " + what);
    return *p;
}
}  // namespace

Sprite& GameObject::sprite() const { return need(get<Sprite>(), *this, "sprite"); }
Collider& GameObject::collider() const { return need(get<Collider>(), *this, "collider"); }
AudioSource& GameObject::audio() const { return need(get<AudioSource>(), *this, "audio source"); }
ParticleSystem& GameObject::particles() const { return need(get<ParticleSystem>(), *this, "particle system"); }
Animator& GameObject::animator() const { return need(get<Animator>(), *this, "animator"); }
SpriteAnimation& GameObject::sprite_animation() const { return need(get<SpriteAnimation>(), *this, "sprite animation"); }
UiButton& GameObject::ui_button() const { return need(get<UiButton>(), *this, "UI button"); }

Bounds GameObject::collider_bounds() const {
    Bounds b;
    const Collider* c = get<Collider>();
    if (!c || !c->enabled || !active_in_hierarchy() || destroying_) return b;
    Vec3 s = lossy_scale();
    // Absolute values keep the half sizes positive when a negative scale mirrors the object.
    Vec3 half{std::fabs(c->size.x * s.x) / 2, std::fabs(c->size.y * s.y) / 2, std::fabs(c->size.z * s.z) / 2};
    Vec3 centre = transform_point(c->center);
    float a = euler().z * kDegToRad;
    float ca = 1, sa = 0;  // unturned, as most are: no need of the sines
    if (a != 0) {
        ca = std::fabs(std::cos(a));
        sa = std::fabs(std::sin(a));
    }
    // Half sizes of the upright box that encloses the turned one: a 4 by 2 collider at 90 degrees
    // has halves 2 and 1, which become 1 and 2.
    Vec3 ext{half.x * ca + half.y * sa, half.x * sa + half.y * ca, half.z};
    b.min = centre - ext;
    b.max = centre + ext;
    b.empty = false;
    return b;
}

namespace {
// Corners (x0, y0) and (x1, y1) in the object's space to an axis-aligned world box.
Bounds world_box(const GameObject& o, float x0, float y0, float x1, float y1) {
    Bounds b;
    b.empty = false;
    bool first = true;
    for (Vec3 c : {Vec3{x0, y0, 0}, Vec3{x1, y0, 0}, Vec3{x0, y1, 0}, Vec3{x1, y1, 0}}) {
        Vec3 w = o.transform_point(c);
        if (first) {
            // The first corner seeds both ends, so the box never stretches to take in a point that
            // isn't a corner.
            b.min = b.max = w;
            first = false;
            continue;
        }
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
    }
    return b;
}

template <class Fn>
void each_in_hierarchy(const GameObject& o, Fn fn) {
    fn(o);
    for (const GameObject* c : o.children()) each_in_hierarchy(*c, fn);
}
}  // namespace

Bounds GameObject::sprite_bounds() const {
    const Sprite* s = get<Sprite>();
    if (!s || !s->enabled || !active_in_hierarchy() || destroying_) return {};
    float w = s->size.x, h = s->size.y;
    float x0 = -w / 2, x1 = w / 2, y0 = -h / 2, y1 = h / 2;
    if (s->clipped) {
        // The clip is in fractions of the sprite's size, cut to 0..1. With width 4, clip x 0.25
        // and w 0.5 run from 0.25 to 0.75, giving x0 = -1 and x1 = 1.
        auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        float cx = unit(s->clip.x), cy = unit(s->clip.y);
        float cx1 = unit(s->clip.x + s->clip.w), cy1 = unit(s->clip.y + s->clip.h);
        if (cx1 <= cx || cy1 <= cy) return {};
        x0 = -w / 2 + cx * w;
        x1 = -w / 2 + cx1 * w;
        y0 = -h / 2 + cy * h;
        y1 = -h / 2 + cy1 * h;
    }
    return world_box(*this, x0, y0, x1, y1);
}

void GameObject::play_particles() {
    bool any = false;
    each_in_hierarchy(*this, [&](const GameObject& o) {
        if (ParticleSystem* p = o.get<ParticleSystem>()) {
            p->play();
            any = true;
        }
    });
    // Thrown only after the whole hierarchy has been walked; stop_particles does the same walk but
    // accepts finding none.
    if (!any) throw ScriptError("object \"" + name_ + "\" has no particle system, nor any of its children");
}

void GameObject::stop_particles() {
    each_in_hierarchy(*this, [](const GameObject& o) {
        if (ParticleSystem* p = o.get<ParticleSystem>()) p->stop();
    });
}

bool GameObject::particles_playing() const {
    bool playing = false;
    each_in_hierarchy(*this, [&](const GameObject& o) {
        if (const ParticleSystem* p = o.get<ParticleSystem>()) playing = playing || p->playing;
    });
    return playing;
}

Material& GameObject::shared_material() const {
    const Sprite& s = sprite();
    if (s.material.empty()) throw ScriptError("the sprite of \"" + name_ + "\" has no shared material");
    return engine_->material(s.material);
}

Behaviour& GameObject::attach(std::unique_ptr<Behaviour> b) {
    // The owner is set before the engine hears of the behaviour. ref stays valid after the move,
    // as only the unique_ptr changes hands.
    b->object_ = this;
    Behaviour& ref = *b;
    behaviours_.push_back(std::move(b));
    engine_->behaviour_attached(ref);
    return ref;
}

Behaviour* GameObject::find_behaviour(std::string_view class_name) const {
    for (auto& b : behaviours_)
        if (!b->destroying() && class_name == b->class_name()) return b.get();
    return nullptr;
}

bool GameObject::send_arg(std::string_view op, const OpArg& arg) {
    bool found = false;
    Handle<GameObject> self(this);
    // Indexed, with the size read again each pass, because an operation may attach behaviours and
    // reallocate the vector; ones added meanwhile are reached too.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].get();
        if (b->destroying()) continue;
        const Operations::Fn* fn = b->operations().find(op);
        if (!fn) continue;
        found = true;
        Handle<Behaviour> hb(b);
        engine_->ensure_started(*b);
        if (!hb) continue;
        engine_->guarded([&] { (*fn)(*b, arg); });
        // The operation may have destroyed this object, and then behaviours_ must not be touched
        // again; found is a local and can still be returned.
        if (!self) break;
    }
    return found;
}

bool GameObject::persistent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->persistent_) return true;
    return false;
}

void GameObject::destroy() {
    // Only marks: the object stays in children_ and in memory here, while its bounds turn empty at
    // once. The engine flag says there is marked work to collect.
    destroying_ = true;
    for (GameObject* c : children_) c->destroy();
    engine_->destroy_pending_ = true;
}

}  // namespace sc

/*
 * Finds which decoration a press lands on and plays its answer as a pose worked out from the
 * elapsed time. Each frame update() moves a running answer on, then, for a press nothing took,
 * asks reached() whether this very component is the one to answer. answer() records the resting
 * scale and angles, pose() works from them and rest() puts them back. They share t_, the time
 * since the tap, which is negative at rest.
 */
#include "decor/touchable.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/pointer_pick.hpp"

namespace sc {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kWiggleDegrees = 12;   // first swing; each later one smaller
constexpr float kStretch = 0.2f;       // of the scale, at the first bounce or squash
constexpr float kPopRise = 0.9f;       // world units a popping picture rises
constexpr float kPopFadeFrom = 0.6f;   // of the answer: then it fades out
constexpr float kLeastHit = 2.4f;      // world units a side: a child's finger hits it at the first try

struct MoveName {
    const char* name;
    Touchable::Move move;
};
constexpr MoveName kMoves[] = {
    {"wiggle", Touchable::Move::Wiggle},
    {"bounce", Touchable::Move::Bounce},
    {"squash", Touchable::Move::Squash},
    {"pop", Touchable::Move::Pop},
};

}  // namespace

void Touchable::read_fields(const Fields& f) {
    f.get_ref("of", of_);
    std::string move = f.get_string("move", "wiggle");
    bool known = false;
    for (const MoveName& m : kMoves)
        if (move == m.name) move_ = m.move, known = true;
    if (!known) f.fail("move", "is \"" + move + "\", not one of wiggle, bounce, squash, pop");
    sound_ = f.require_string("tapSound");
    // The key's presence is remembered apart from its value, since a size of zero is also the
    // default.
    has_area_ = f.has("area");
    area_ = f.get_vec2("area", area_);
    offset_ = f.get_vec3("offset", offset_);
    seconds_ = f.get_float("seconds", seconds_);
    at_tap_ = f.get_bool("atTap", false);
    on_camera_ = f.has("onCamera");
    camera_place_ = f.get_vec2("onCamera", camera_place_);
    // Written as a negation so that a NaN is refused along with zero and negative lengths.
    if (!(seconds_ > 0)) f.fail("seconds", "must be above 0");
}

void Touchable::awake() {
    if (move_ == Move::Pop) object().sprite().enabled = false;
    keep_on_camera();
}

void Touchable::keep_on_camera() {
    if (!on_camera_) return;
    const GameObject* cam = engine().main_camera();
    if (!cam) return;
    Vec3 c = cam->position();
    object().set_position({c.x + camera_place_.x, c.y + camera_place_.y, object().position().z});
}

// Falls back to this object both when no "of" was given and when its target is gone; gone() tells
// the two cases apart.
GameObject& Touchable::picture() const { return of_ ? *of_.get() : object(); }

// A pop changes this object and leaves the tapped picture alone; the other moves change the
// picture itself.
GameObject& Touchable::moved() const { return move_ == Move::Pop ? object() : picture(); }

bool Touchable::gone() const { return !of_.name.empty() && !of_; }

Bounds Touchable::hit_area() const {
    if (gone()) return {};
    const GameObject& p = picture();
    if (!p.active_in_hierarchy()) return {};
    const Sprite* s = p.get<Sprite>();
    if (s && s->color.a <= 0) return {};
    Bounds b = p.sprite_bounds();
    if (has_area_) {
        Vec3 c = p.position();
        b.min = {c.x - area_.x / 2, c.y - area_.y / 2, c.z};
        b.max = {c.x + area_.x / 2, c.y + area_.y / 2, c.z};
        b.empty = false;
    }
    if (b.empty) return b;
    // Small pictures take taps a little around them.
    for (float Vec3::*axis : {&Vec3::x, &Vec3::y}) {
        // A picture 1 unit wide grows by (2.4 - 1) / 2 = 0.7 on each side; one 3 wide gives -0.3
        // and stays as it is. A size set by "area" is widened in the same way.
        float grow = (kLeastHit - (b.max.*axis - b.min.*axis)) / 2;
        if (grow > 0) b.min.*axis -= grow, b.max.*axis += grow;
    }
    return b;
}

int Touchable::order() const {
    const Sprite* s = picture().get<Sprite>();
    return s ? s->order : 0;
}

namespace {

const GameObject& root_of(const GameObject& o) {
    const GameObject* r = &o;
    while (r->parent()) r = r->parent();
    return *r;
}

// Whether something drawn in front of the touchable's picture, and not part
// of the same group of pictures (a vehicle and its wheels, the backdrop and
// its clouds), covers the point: a building hides the cloud behind it, a
// panel the sun.
bool hidden_at(const Engine& engine, const Touchable& t, const GameObject& picture, Vec2 world) {
    const GameObject& group = root_of(picture);
    for (const auto& o : engine.objects()) {
        const Sprite* s = o->get<Sprite>();
        // An equal order does not hide: only a sprite strictly in front counts, and a fully
        // transparent one is passed over.
        if (!s || s->order <= t.order() || s->color.a <= 0) continue;
        if (&root_of(*o) == &group) continue;
        if (o->sprite_bounds().contains_xy(world.x, world.y)) return true;
    }
    return false;
}

}  // namespace

Touchable* Touchable::at(const Engine& engine, Vec2 world) {
    Touchable* best = nullptr;
    for (const auto& o : engine.objects()) {
        if (o->destroying() || !o->active_in_hierarchy()) continue;
        for (const auto& b : o->behaviours()) {
            auto* t = dynamic_cast<Touchable*>(b.get());
            if (!t || t->destroying() || !t->enabled()) continue;
            if (!t->hit_area().contains_xy(world.x, world.y)) continue;
            // Strictly less, so of two with the same order the later in the list wins.
            if (best && t->order() < best->order()) continue;
            // Tested last because it goes through all objects again. A hidden touchable never
            // becomes the best, so one with a lower order can still answer.
            if (hidden_at(engine, *t, t->picture(), world)) continue;
            best = t;
        }
    }
    return best;
}

Touchable* Touchable::reached(const Engine& engine, Vec2 world) {
    if (ui_button_at(engine.objects(), world) || pick_collider(engine.objects(), world)) return nullptr;
    return at(engine, world);
}

void Touchable::update() {
    // Comes before the press is looked at, so that the tap is tested against this frame's place.
    keep_on_camera();
    if (gone()) {
        // What it answered for has left the scene: so does the answer.
        t_ = -1;
        // rest() will not run once t_ is negative, so a pop still on show has to be hidden here.
        if (move_ == Move::Pop) object().sprite().enabled = false;
        return;
    }
    if (answering()) {
        t_ += engine().time().delta;
        if (t_ >= seconds_) rest();
        else pose(t_ / seconds_);
    }
    const Input& in = engine().input();
    if (!in.pointer_down || engine().pressed_object()) return;
    Vec3 w = engine().screen_to_world({in.pointer.x, in.pointer.y, 0});
    // Each touchable makes this same search on a press, and only the one it names answers.
    if (reached(engine(), {w.x, w.y}) == this) {
        tap_ = {w.x, w.y, 0};
        answer();
    }
}

void Touchable::answer() {
    engine().ui_sounds().play(sound_);
    // A tap during an answer starts it again from the same rest.
    if (!answering()) {
        // Read in the middle of an answer, these would be the bent values, and rest() would leave
        // the picture bent.
        rest_scale_ = moved().local_scale();
        rest_euler_ = moved().local_euler();
    }
    t_ = 0;
    if (move_ == Move::Pop) object().sprite().enabled = true;
    // Takes up the first pose at once, so that a pop does not show where the last one ended.
    pose(0);
}

// Works from the rest values and u, not from the pose before, so uneven frames add up no error.
// The fade falls from 1 to 0 and lets the swings die out.
void Touchable::pose(float u) {
    GameObject& m = moved();
    float fade = 1 - u;
    switch (move_) {
        case Move::Wiggle: {
            Vec3 e = rest_euler_;
            // Two full swings: at u = 0.125 the sine is 1 and the fade 0.875, which gives 10.5
            // degrees.
            e.z += kWiggleDegrees * std::sin(2 * kPi * 2 * u) * fade;
            m.set_local_euler(e);
            break;
        }
        case Move::Bounce: {
            // The absolute value makes three hops, all upwards. At u = 1/6, s is 0.2 x 5/6 =
            // 0.167: about 1.17 times as high and 0.92 times as wide.
            float s = kStretch * std::abs(std::sin(3 * kPi * u)) * fade;
            m.set_local_scale({rest_scale_.x * (1 - s / 2), rest_scale_.y * (1 + s), rest_scale_.z});
            break;
        }
        case Move::Squash: {
            // One full wave, first flat and then tall: at u = 0.25 the picture is 1.15 wide and
            // 0.85 high, at u = 0.75 it is 0.95 wide and 1.05 high.
            float s = kStretch * std::sin(2 * kPi * u) * fade;
            m.set_local_scale({rest_scale_.x * (1 + s), rest_scale_.y * (1 - s), rest_scale_.z});
            break;
        }
        case Move::Pop: {
            // Follows what it answers for, which may be driving along.
            Bounds b = picture().sprite_bounds();
            Vec3 c = at_tap_ ? tap_ : b.empty ? picture().position() : (b.min + b.max) * 0.5f;
            Vec3 at = c + offset_;
            at.y += kPopRise * u;
            // Only x and y come from the tapped picture; this object stays at its own depth.
            at.z = m.position().z;
            m.set_position(at);
            // Full size is reached a third of the way through: the scale goes from 0.4 at u = 0 to
            // 1 at u = 1/3 and stays there.
            float grow = std::sin(std::min(1.0f, u * 3) * kPi / 2);
            m.set_local_scale(rest_scale_ * (0.4f + 0.6f * grow));
            Sprite& s = m.sprite();
            // Opaque up to 0.6, then a straight fade: at u = 0.8 the alpha is 1 - 0.2 / 0.4 = 0.5.
            s.color.a = u < kPopFadeFrom ? 1 : 1 - (u - kPopFadeFrom) / (1 - kPopFadeFrom);
            break;
        }
    }
}

// The position is not put back: only a pop changes it, and each pose of a pop sets it afresh.
void Touchable::rest() {
    t_ = -1;
    GameObject& m = moved();
    m.set_local_scale(rest_scale_);
    m.set_local_euler(rest_euler_);
    if (move_ == Move::Pop) m.sprite().enabled = false;
}

}  // namespace sc

/*
 * Counts the time without pointer input and, once the wait is over, shows this object's sprite on
 * the item that offered picks, gliding to the item's place if destination_of knows one. Input, or
 * no item to offer, sets the count to zero and hides the sprite. Otherwise update refreshes
 * target_ and to_ before show reads them. The pick is made anew each frame, so the hint can change
 * items without a new wait.
 */
#include "decor/idle_hint.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/slot_item.hpp"
#include "core/tool_item.hpp"
#include "platform/engine/engine.hpp"
#include "platform/base/fields.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/ui_sounds.hpp"
#include "platform/engine/view.hpp"

namespace sc {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPulse = 0.15f;        // of the scale, once a second
constexpr float kDwell = 0.6f;         // seconds on the piece, and on its place
constexpr float kArrowAbove = 1.0f;    // the hint arrow stands about this far above what it shows
constexpr const char* kArrow = "Arrow";

// Falls back to the object's position when the bounds are empty. Depth is dropped, so distances
// and the glide stay in the plane.
Vec3 centre_of(const GameObject& o) {
    Bounds b = o.collider_bounds();
    Vec3 c = b.empty ? o.position() : (b.min + b.max) * 0.5f;
    return {c.x, c.y, 0};
}

// A sprite with zero alpha counts as not shown, even on an active object.
bool shows(const GameObject* o) {
    if (!o || !o->active_in_hierarchy()) return false;
    const Sprite* s = o->get<Sprite>();
    return s && s->enabled && s->color.a > 0;
}

// Eases both ends of the glide: 0.25 gives about 0.16, 0.5 gives 0.5, and 0 and 1 stay as they
// are.
float smooth(float u) { return u * u * (3 - 2 * u); }

}  // namespace

void IdleHint::read_fields(const Fields& f) {
    idle_seconds_ = f.get_float("idleSeconds", idle_seconds_);
    glide_seconds_ = f.get_float("glideSeconds", glide_seconds_);
    // Written as a negation so that NaN fails too.
    if (!(idle_seconds_ >= 0)) f.fail("idleSeconds", "must be 0 or more");
    // show divides by this value.
    if (!(glide_seconds_ > 0)) f.fail("glideSeconds", "must be above 0");
    skip_ = f.get_strings("skip");
}

void IdleHint::awake() {
    // show scales from this kept value each time, so the pulse does not build up from frame to
    // frame.
    rest_scale_ = object().local_scale();
    hide();
}

bool IdleHint::showing() const {
    const Sprite* s = object().get<Sprite>();
    return s && s->enabled;
}

GameObject* IdleHint::offered() const {
    const GameObject* cam = engine().main_camera();
    if (!cam) return nullptr;
    Vec3 c = cam->position();
    ViewExtent view = design_extent(cam->get<Camera>()->ortho_size);
    const GameObject* arrow = engine().find(kArrow);
    bool by_arrow = shows(arrow);
    Vec3 pointed = by_arrow ? arrow->position() - Vec3{0, kArrowAbove, 0} : Vec3{};
    GameObject* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    for (const auto& o : engine().objects()) {
        if (o->destroying() || !o->active_in_hierarchy()) continue;
        const Collider* col = o->get<Collider>();
        if (!col || !col->enabled || !sc::takes_press(*o)) continue;
        if (std::find(skip_.begin(), skip_.end(), o->name()) != skip_.end()) continue;
        Vec3 p = centre_of(*o);
        // Skips items whose centre lies outside the camera's view.
        if (std::abs(p.x - c.x) > view.half_w || std::abs(p.y - c.y) > view.half_h) continue;
        // With the arrow showing, the item nearest the point below it wins. Without it the
        // distances are all 0, and the strict comparison keeps the first item found.
        float d = by_arrow ? distance({p.x, p.y, 0}, {pointed.x, pointed.y, 0}) : 0;
        if (!best || d < best_d) best = o.get(), best_d = d;
    }
    return best;
}

// A slot item's silhouette comes first; if there is none in the scene, a tool's drop point is
// tried.
std::optional<Vec3> IdleHint::destination_of(const GameObject& item) {
    if (const auto* slot = item.get_behaviour<SlotItem>())
        if (const GameObject* place = item.engine().find(slot->silhouette())) return centre_of(*place);
    if (const auto* tool = item.get_behaviour<ToolItem>())
        if (auto p = tool->drop_point()) return Vec3{p->x, p->y, 0};
    return std::nullopt;
}

void IdleHint::update() {
    const Input& in = engine().input();
    if (in.pointer_down || in.pointer_held || in.pointer_up || !in.touches.empty()) {
        idle_ = 0;
        hide();
        return;
    }
    GameObject* item = offered();
    if (!item) {
        idle_ = 0;
        hide();
        return;
    }
    target_ = Handle<GameObject>(item);
    idle_ += engine().time().delta;
    if (idle_ < idle_seconds_) {
        hide();
        return;
    }
    to_ = destination_of(*item);
    show(idle_ - idle_seconds_);
}

void IdleHint::hide() {
    if (Sprite* s = object().get<Sprite>()) s->enabled = false;
}

// t: seconds since it first showed for this wait.
void IdleHint::show(float t) {
    GameObject* item = target_.get();
    if (!item) return;
    Sprite& s = object().sprite();
    s.enabled = true;
    s.color.a = 1;
    // Swings between 0.85 and 1.15 of the resting scale.
    object().set_local_scale(rest_scale_ * (1 + kPulse * std::sin(2 * kPi * t)));
    Vec3 from = centre_of(*item);
    Vec3 at = from;
    if (to_) {
        // On the piece, along to its place, on its place fading, and again.
        float cycle = kDwell + glide_seconds_ + kDwell;
        // With a glide of 1.2 s the cycle is 2.4 s: at t = 2.1 the hint is on the place, 0.3 s
        // into its fade, at alpha 0.5.
        float k = std::fmod(t, cycle);
        if (k >= kDwell + glide_seconds_) {
            at = *to_;
            s.color.a = 1 - (k - kDwell - glide_seconds_) / kDwell;
        } else if (k >= kDwell) {
            float u = smooth((k - kDwell) / glide_seconds_);
            at = from + (*to_ - from) * u;
        }
    }
    // Keeps the hint's own depth, since centre_of returns z = 0.
    at.z = object().position().z;
    object().set_position(at);
}

}  // namespace sc

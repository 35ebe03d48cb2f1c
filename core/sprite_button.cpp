/*
 * Turns a touch or mouse press on a collider into scaling, sprite changes, sounds, events and
 * named operations. update() looks for a new press and hands its finger to the press() routine,
 * which follows that pointer over many frames until release. start() must run first, since it
 * settles the camera, sprite and collider that hit() and press() use. buttonDown and tracking_ are
 * shared between update() and the routine: while either is set, no second press begins.
 */
#include "core/sprite_button.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr float kMaxRayDistance = 100000000.0f;
constexpr float kOcclusionMargin = 0.01f;
constexpr float kColliderDepth = 0.2f;
}  // namespace

void SpriteButton::read_fields(const Fields& f) {
    f.get_ref("viewCamera", viewCamera);
    ObjectNumber = f.get_int("ObjectNumber", 0);
    buttonDownSprite = f.get_string("buttonDownSprite");
    buttonUpSprite = f.get_string("buttonUpSprite");
    buttonPressedSprite = f.get_string("buttonPressedSprite");
    buttonDownSpriteId = f.get_int("buttonDownSpriteId", -1);
    buttonUpSpriteId = f.get_int("buttonUpSpriteId", -1);
    buttonPressedSpriteId = f.get_int("buttonPressedSpriteId", -1);
    buttonDownSound = f.get_string("buttonDownSound");
    buttonUpSound = f.get_string("buttonUpSound");
    buttonPressedSound = f.get_string("buttonPressedSound");
    f.get_ref("targetObject", targetObject);
    TouchDown = f.get_string("TouchDown");
    TouchUp = f.get_string("TouchUp");
    targetScale = f.get_float("targetScale", 1.1f);
    scaleTime = f.get_float("scaleTime", 0.05f);
    pressedWaitTime = f.get_float("pressedWaitTime", 0.3f);
}

void SpriteButton::start() {
    if (!viewCamera) {
        if (GameObject* cam = find_camera()) {
            viewCamera.name = cam->name();
            viewCamera.object = cam;
        }
    }

    sprite = object().get<Sprite>();
    if (sprite) {
        // With a sprite present, the ids looked up by name replace the ids read from the scene
        // data.
        buttonDownSpriteId = sprite->find_sprite(buttonDownSprite);
        buttonUpSpriteId = sprite->find_sprite(buttonUpSprite);
        buttonPressedSpriteId = sprite->find_sprite(buttonPressedSprite);
    }

    if (!object().get<Collider>()) {
        Collider& c = object().add<Collider>();
        // The collider takes the sprite's size, so a 2 by 1 sprite gets a 2 by 1 by 0.2 box;
        // without a sprite it is 1 by 1.
        c.kind = ColliderKind::Box3D;
        Vec2 size = sprite ? sprite->size : Vec2{1, 1};
        c.size = {size.x, size.y, kColliderDepth};
    }

    bool has_sound = !buttonDownSound.empty() || !buttonUpSound.empty() || !buttonPressedSound.empty();
    if (has_sound && !object().get<AudioSource>()) object().add<AudioSource>().play_on_awake = false;
}

GameObject* SpriteButton::find_camera() const {
    // The walk starts at the button's own object, so a camera there wins over one on a parent.
    for (GameObject* o = &object(); o; o = o->parent())
        if (o->get<Camera>()) return o;
    for (auto& o : engine().objects())
        if (o->get<Camera>() && o->active_in_hierarchy() && o->name().find("2D") != std::string::npos) return o.get();
    return engine().main_camera();
}

void SpriteButton::on_enable() {
    buttonDown = false;
    tracking_ = false;
}

void SpriteButton::update() {
    if (buttonDown || tracking_) return;
    const Input& in = engine().input();
    if (in.multi_touch) {
        for (const Touch& t : in.touches) {
            // One press at a time: the first touch that lands on the button is taken and the rest
            // of the frame's input is ignored. If no touch lands, the mouse test below still runs.
            if (t.phase == TouchPhase::Began && hit(t.position, true)) {
                start_routine(press(t.finger));
                return;
            }
        }
    }
    if (in.pointer_down && hit(in.pointer, true)) start_routine(press(kMouse));
}

bool SpriteButton::hit(Vec2 screen, bool occlusion) const {
    auto hits = engine().raycast(screen, viewCamera.get());
    for (const RayHit& h : hits) {
        if (h.object != &object()) continue;
        if (h.distance > kMaxRayDistance) return false;
        if (!occlusion) return true;
        // A hit at distance 10 is blocked by another collider at 9.98 but not by one at 9.995, so
        // colliders lying almost level do not block each other.
        for (const RayHit& other : hits)
            if (other.object != &object() && other.distance < h.distance - kOcclusionMargin) return false;
        return true;
    }
    return false;
}

SpriteButton::PointerNow SpriteButton::pointer_of(int finger) const {
    const Input& in = engine().input();
    if (finger == kMouse) return {in.pointer, in.pointer_held};
    const Touch* t = in.find_touch(finger);
    if (!t) return {std::nullopt, false};
    // An ended or cancelled touch still has a position, which lets press() judge where it came up;
    // a touch no longer listed has none.
    bool gone = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled;
    return {t->position, !gone};
}

bool SpriteButton::scale_step(Vec3 base, float from, float to, float t0) {
    float s = engine().time().real_time - t0;
    // Testing this first also covers a scaleTime of 0, which would otherwise divide by zero below.
    // With 0.05 s, a change from 1 to 1.1 stands at 1.05 after 0.025 s.
    if (s >= scaleTime) {
        object().set_local_scale(base * to);
        return true;
    }
    object().set_local_scale(base * (from + (to - from) * (s / scaleTime)));
    return false;
}

// One press, from the pointer going down on the button to its release. The
// scale changes run on real time, so a paused game still gives feedback.
Routine SpriteButton::press(int finger) {
    buttonDown = true;
    bool over = true;
    // Each scale is computed from this starting scale, so repeated leaving and returning adds no
    // drift.
    const Vec3 base = object().local_scale();
    const bool scales = targetScale != 1.0f;
    auto now = [this] { return engine().time().real_time; };

    // The pointer is watched every frame, also while the scale changes, so
    // that the release is seen where it came up.
    bool let_go = false;
    std::optional<Vec2> up_at;
    auto watch = [&] {
        // The first release is kept, so a later call cannot overwrite where it came up.
        if (let_go) return;
        PointerNow p = pointer_of(finger);
        if (p.at && p.held) return;
        let_go = true;
        up_at = p.at;
    };

    if (scales)
        for (float t0 = now(); !scale_step(base, 1, targetScale, t0);) {
            co_await next_frame();
            watch();
        }
    play(buttonDownSound);
    show_sprite(buttonDownSpriteId);
    invoke_target(TouchDown);
    raise(ButtonDownEvent);

    // Each frame: follow the pointer on and off the button until it is let
    // go; the release counts where the pointer was at the last test, and
    // where it came up when that is off the button.
    for (;;) {
        co_await next_frame();
        watch();
        // A tap released during the scale-up is already noted, so the loop ends on its first pass
        // and the release is judged below.
        if (let_go) break;
        PointerNow p = pointer_of(finger);
        // The position exists here, because watch() sets let_go in the same frame when it is
        // missing.
        bool on = hit(*p.at, false);
        if (on && !over) {
            if (scales)
                for (float t0 = now(); !scale_step(base, 1, targetScale, t0);) {
                    co_await next_frame();
                    watch();
                }
            play(buttonDownSound);
            show_sprite(buttonDownSpriteId);
            raise(ButtonDownEvent);
            over = true;
        } else if (on) {
            raise(ButtonAutoFireEvent);
        } else if (over) {
            // Without scaling this block is skipped, and buttonDown stays true and blocks new
            // presses by itself.
            if (scales) {
                for (float t0 = now(); !scale_step(base, targetScale, 1, t0);) {
                    co_await next_frame();
                    watch();
                }
                // Back at rest: the press no longer counts as held, although
                // the pointer is still followed (tracking_ keeps a second
                // press from starting meanwhile).
                tracking_ = true;
                buttonDown = false;
            }
            play(buttonUpSound);
            show_sprite(buttonUpSpriteId);
            raise(ButtonUpEvent);
            over = false;
        }
    }

    // A release that comes up off the button presses nothing: it leaves it.
    if (over && up_at && !hit(*up_at, false)) {
        if (scales)
            for (float t0 = now(); !scale_step(base, targetScale, 1, t0);) co_await next_frame();
        play(buttonUpSound);
        show_sprite(buttonUpSpriteId);
        raise(ButtonUpEvent);
        over = false;
    }
    if (!over) {
        buttonDown = false;
        tracking_ = false;
        co_return;
    }
    // The button is back at its resting scale before TouchUp runs.
    if (scales)
        for (float t0 = now(); !scale_step(base, targetScale, 1, t0);) co_await next_frame();
    play(buttonPressedSound);
    show_sprite(buttonPressedSpriteId);
    invoke_target(TouchUp);
    raise(ButtonUpEvent);
    raise(ButtonPressedEvent);
    // TouchUp may have deactivated this object. A wait would then not be resumed, so it is skipped
    // and the flags below are cleared at once.
    if (object().active_in_hierarchy()) co_await wait_real_seconds(pressedWaitTime);
    show_sprite(buttonUpSpriteId);
    buttonDown = false;
    tracking_ = false;
}

void SpriteButton::play(const std::string& clip) {
    if (clip.empty()) return;
    AudioSource* a = object().get<AudioSource>();
    if (!a) return;
    // One audio source serves the three sounds, so its clip is set before each play.
    a->clip = clip;
    a->play();
}

void SpriteButton::show_sprite(int id) {
    if (id != -1 && sprite) sprite->set_sprite(id);
}

void SpriteButton::invoke_target(const std::string& op) {
    GameObject* target = targetObject.get();
    if (op.empty() || !target) return;
    std::optional<int> arg = ObjectNumber != 0 ? std::optional<int>(ObjectNumber) : std::nullopt;
    target->send(op, arg);
}

void SpriteButton::raise(const Event& e) {
    if (e.empty()) return;
    Event copy = e;  // a subscriber may change the list
    for (auto& fn : copy)
        if (fn) fn(*this);
}

}  // namespace sc

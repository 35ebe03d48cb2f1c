/*
 * Runs a scene of game objects one frame at a time and carries their behaviours through waking,
 * starting, updating, disabling and destruction. step() drives a fixed order: pending starts,
 * physics contacts, pointer, updates, timed calls and routines, tweens, animation, then
 * destruction and a requested scene change. Objects sit in objects_ in creation order, and
 * handlers may add or mark objects while that list is being walked, so loops go by index and
 * handles are checked again after hooks. Scenes load beside the running one under a separate
 * generation number and replace it once the file has loaded without error.
 */
#include "platform/engine.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "platform/scene_loader.hpp"
#include "platform/view.hpp"

namespace sc {

namespace {
// The engine constructed last. An older engine that is destroyed later must not clear it, so the
// destructor compares before resetting.
Engine* g_current = nullptr;
}

Engine* Engine::current() { return g_current; }

Engine::Engine(EngineConfig config, Log& log, Settings& settings, const Registry& registry)
    : config_(std::move(config)), log_(log), settings_(settings), registry_(registry), random_(config_.seed) {
    time_.fixed_delta = config_.physics_step;
    // An empty operation name means that nothing is to be called, so it passes silently. A name
    // that no behaviour answers is reported.
    itweens_.set_invoker([this](GameObject& target, const std::string& op) {
        if (!op.empty() && !target.send(op))
            report("oncomplete \"" + op + "\": no behaviour of \"" + target.name() + "\" has that operation");
    });
    itweens_.set_reporter([this](const std::string& error) { report(error); });
    tweens_.set_reporter([this](const std::string& error) { report(error); });
    g_current = this;
}

Engine::~Engine() {
    // Free behaviours before objects so that no hook sees half-freed objects.
    for (auto& o : objects_) o->behaviours_.clear();
    objects_.clear();
    if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------- objects

GameObject& Engine::create_object(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *o;
    ref.id_ = next_id_++;
    // Objects made while a scene file loads carry the loading number, so that a failed load can
    // remove exactly those and a good one can keep them.
    ref.generation_ = loading_generation_ ? loading_generation_ : generation_;
    objects_.push_back(std::move(o));
    if (parent) ref.set_parent(parent, false);
    return ref;
}

// A destroyed object stays findable until the frame ends, behind any live
// object of the same name (a replacement made in the same frame wins).
GameObject* Engine::find(std::string_view name) const {
    // Lower rank wins: 0 live and active, 1 live but inactive, 2 being destroyed but active, 3
    // being destroyed and inactive. The start value 4 lets any match replace it, and among equal
    // ranks the earliest created stays.
    GameObject* best = nullptr;
    int best_rank = 4;
    for (auto& o : objects_) {
        if (o->name_ != name) continue;
        // During a load a name resolves to the new scene's objects, even if the old scene still
        // has one of that name.
        if (loading_generation_ && o->generation_ != loading_generation_) continue;
        int rank = (o->destroying_ ? 2 : 0) + (o->active_in_hierarchy() ? 0 : 1);
        if (rank == 0) return o.get();
        if (rank < best_rank) {
            best = o.get();
            best_rank = rank;
        }
    }
    return best;
}

// Unlike find(), this skips inactive objects altogether. The first match being destroyed is the
// fallback when no live one exists.
GameObject* Engine::find_with_tag(std::string_view tag) const {
    GameObject* dying = nullptr;
    for (auto& o : objects_) {
        if (o->tag_ != tag || !o->active_in_hierarchy()) continue;
        if (!o->destroying_) return o.get();
        if (!dying) dying = o.get();
    }
    return dying;
}

void Engine::behaviour_attached(Behaviour& b) {
    // While the file is read, other objects may not exist yet. load_from() wakes these behaviours
    // once the scene is complete.
    if (loading_generation_ && b.object().generation_ == loading_generation_) return;  // woken after the load
    if (b.object().active_in_hierarchy()) wake_behaviour(b);
}

namespace {
// Sounds and particle effects marked so start when their object becomes
// active, after its behaviours' awake: an object that destroys or
// deactivates itself there is never heard or seen.
void play_on_awake(GameObject& o) {
    if (o.destroying() || !o.active_in_hierarchy()) return;
    if (auto* a = o.get<AudioSource>(); a && a->play_on_awake) a->play();
    if (auto* p = o.get<ParticleSystem>(); p && p->play_on_awake) p->play();
}
}  // namespace

void Engine::wake(GameObject& o) {
    // The size is read again on each turn because an awake hook may attach another behaviour to
    // this object.
    for (size_t i = 0; i < o.behaviours_.size(); ++i) wake_behaviour(*o.behaviours_[i]);
    play_on_awake(o);
}

// Calls awake once in a behaviour's life and on_enable once per enabled spell. enabled_notified_
// pairs each on_enable with a later on_disable, so repeated calls do no harm.
void Engine::wake_behaviour(Behaviour& b) {
    Handle<Behaviour> h(&b);
    if (!b.awoken_) {
        b.awoken_ = true;
        b.woken_frame_ = time_.frame;
        guarded([&] { b.awake(); });
        // The awake hook may have led to the behaviour being freed, so b must not be touched until
        // the handle has been checked.
        if (!h) return;
        // Queued even when disabled. start_pending() keeps it in the list until it can start.
        unstarted_.push_back(h);
    }
    // Tested after awake, since that hook may have disabled the behaviour or deactivated its
    // object.
    if (b.enabled_ && !b.enabled_notified_ && b.object().active_in_hierarchy() && !b.destroying_) {
        b.enabled_notified_ = true;
        guarded([&] { b.on_enable(); });
    }
}

void Engine::ensure_started(Behaviour& b) {
    if (b.started_ || !b.awoken_ || !b.enabled_ || b.destroying_) return;
    if (!b.object().active_in_hierarchy()) return;
    // Set before the call, so a start hook that leads back here does not run twice. A start that
    // throws a ScriptError is not tried again.
    b.started_ = true;
    guarded([&] { b.start(); });
}

void Engine::start_pending() {
    if (unstarted_.empty()) return;
    std::vector<Handle<Behaviour>> list;
    // Swapping first lets start hooks wake further behaviours, which land in the emptied list and
    // wait for the next frame's call.
    list.swap(unstarted_);
    for (auto& h : list) {
        Behaviour* b = h.get();
        if (!b || b->started_) continue;
        ensure_started(*b);
        if (h && !h->started_) unstarted_.push_back(h);  // disabled or inactive: later
    }
}

// Walks the subtree with an explicit stack after the active state of o has changed. A child that
// is switched off itself is skipped with everything below it, because its effective state has not
// changed.
void Engine::activation_changed(GameObject& o) {
    bool active = o.active_in_hierarchy();
    std::vector<GameObject*> stack{&o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g != &o && !g->active_) continue;  // its own state keeps its subtree as it was
        for (size_t i = 0; i < g->behaviours_.size(); ++i) {
            Behaviour& b = *g->behaviours_[i];
            if (active) {
                wake_behaviour(b);
            } else {
                // Routines end when their object goes inactive, whether or not the behaviour was
                // enabled. Calls made with invoke_later() stay queued, as stop_routines() removes
                // routine entries alone.
                stop_routines(b);
                if (b.enabled_notified_) {
                    // Cleared before the hook, so an on_disable that changes the state again
                    // cannot be notified twice.
                    b.enabled_notified_ = false;
                    guarded([&] { b.on_disable(); });
                }
            }
        }
        if (active) play_on_awake(*g);
        for (GameObject* c : g->children_) stack.push_back(c);
    }
}

// Disabling a behaviour leaves its routines running. They stop when the object is deactivated.
void Engine::behaviour_enabled_changed(Behaviour& b) {
    if (!b.object().active_in_hierarchy()) return;
    if (b.enabled_) {
        wake_behaviour(b);
    } else if (b.enabled_notified_) {
        b.enabled_notified_ = false;
        guarded([&] { b.on_disable(); });
    }
}

// Calls fn on the object's awake behaviours, starting them first where needed. With skip_new,
// those woken in the current frame are passed over.
template <class Fn>
void Engine::for_each_behaviour(GameObject& o, Fn fn, bool only_enabled, bool skip_new) {
    Handle<GameObject> self(&o);
    // The count is fixed here, so behaviours added by a handler are not visited in this pass. The
    // second bound in the loop covers a list that shrinks meanwhile.
    size_t n = o.behaviours_.size();
    for (size_t i = 0; i < n && i < o.behaviours_.size(); ++i) {
        Behaviour* b = o.behaviours_[i].get();
        if (b->destroying_ || !b->awoken_) continue;
        if (only_enabled && !b->enabled_) continue;
        if (skip_new && b->woken_frame_ == time_.frame) continue;
        Handle<Behaviour> hb(b);
        // Start comes before any event, a trigger event to a behaviour added
        // earlier in the same frame included (two physics steps in one frame).
        // A disabled behaviour still hears triggers but starts when enabled.
        ensure_started(*b);
        if (!hb || b->destroying_) continue;
        guarded([&] { fn(*b); });
        // The handler may have freed the object itself, and o.behaviours_ would then be gone.
        if (!self) return;
    }
}

// ---------------------------------------------------------------- errors

void Engine::guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ScriptError& e) {
        report(e.what());
    }
}

void Engine::report(const std::string& error) { log_.write(std::string("error: ") + error); }

// ---------------------------------------------------------------- scenes

std::string Engine::scene_path(const std::string& name) const {
    return (std::filesystem::path(config_.data_dir) / "scenes" / (name + ".json")).string();
}

// Only records the wish: the change happens in end_of_frame(), when no handler of this frame is
// running. A second request in the same frame replaces the first.
void Engine::load_scene(const std::string& name) {
    requested_scene_ = name;
    pending_scene_ = name;
}

bool Engine::load_scene_now(const std::string& name) { return load_from(config_.data_dir, name); }

bool Engine::load_scene_now_from(const std::string& data_dir, const std::string& name) {
    return load_from(data_dir, name);
}

// Builds the new scene beside the old one. If the file is absent or faulty, the new objects are
// discarded, the old scene goes on and the return value is false.
bool Engine::load_from(const std::string& data_dir, const std::string& name) {
    requested_scene_ = name;
    std::string path = (std::filesystem::path(data_dir) / "scenes" / (name + ".json")).string();
    // With generation_ at 3, it becomes 4 and the loading number is 1000004. After success those
    // objects are renumbered to 4.
    uint64_t gen = ++generation_ + 1000000;  // never equal to a running generation
    loading_generation_ = gen;
    try {
        if (!std::filesystem::exists(path)) throw SceneDataError(path + ": no such scene file");
        load_scene_file(*this, registry_, path);
    } catch (const std::exception& e) {
        // Reset before the clean-up, so objects created from now on belong to the running
        // generation again.
        loading_generation_ = 0;
        discard_generation(gen);
        last_load_error_ = std::string("scene \"") + name + "\" not started: " + e.what();
        report(last_load_error_);
        return false;
    }
    // Must run while loading_generation_ is still set, because unload_scene() spares the new
    // objects by that number.
    unload_scene();  // everything but the new scene's objects and the survivors
    loading_generation_ = 0;
    for (auto& o : objects_)
        if (o->generation_ == gen) o->generation_ = generation_;
    scene_name_ = name;
    last_load_error_.clear();
    // Wake in creation order: every object of the scene exists now.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.generation_ == generation_ && o.active_in_hierarchy()) wake(o);
    }
    // Works on a copy, so a listener may add or remove listeners while it is being called.
    auto listeners = scene_listeners_;
    for (auto& [id, fn] : listeners) fn(name);
    return true;
}

// Removes what a failed load left behind. None of it was woken, so the behaviours go without
// on_disable or on_destroy.
void Engine::discard_generation(uint64_t gen) {
    for (auto& o : objects_)
        if (o->generation_ == gen) {
            o->behaviours_.clear();
            o->destroying_ = true;
        }
    // A loaded object may hang under a surviving parent. It has to leave that parent's child list
    // before it is freed, or the list would keep a dangling pointer. Both passes come before the
    // erase because they read through parent_.
    for (auto& o : objects_)
        if (o->generation_ == gen && o->parent_ && o->parent_->generation_ != gen) {
            auto& sib = o->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
        }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [gen](auto& o) { return o->generation_ == gen; }),
                   objects_.end());
}

void Engine::unload_scene() {
    for (auto& o : objects_)
        if (!o->persistent() && o->generation_ != loading_generation_) o->destroy();
    // Objects being replaced go now, with their hooks; the new scene starts clean.
    end_of_frame_destroy();
    // Contacts between surviving objects are forgotten too. If they still overlap, the next test
    // reports them as entering again, with no leave in between.
    contacts_.clear();
    contact_objects_.clear();
    pressed_ = {};
    ui_pressed_ = {};
}

// ---------------------------------------------------------------- frame

void Engine::add_overlay(Overlay* overlay) {
    // Null and repeated overlays are ignored. The raw pointer is kept, so an overlay must be
    // removed before it is freed.
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) overlays_.push_back(overlay);
}

void Engine::remove_overlay(Overlay* overlay) { std::erase(overlays_, overlay); }

// When several overlays are up, the one added first gets the step.
Overlay* Engine::overlay_up() const {
    for (Overlay* o : overlays_)
        if (o->up()) return o;
    return nullptr;
}

void Engine::step(float dt) {
    // An overlay that is up takes the whole frame. Neither clock advances, no timed call comes due
    // and a requested scene waits, but the input still has to be closed for the frame.
    if (Overlay* o = overlay_up()) {
        guarded([&] { o->step(*this, input_); });
        input_.end_frame();
        return;
    }
    if (dt < 0) dt = 0;
    clock_ += dt;
    real_clock_ += dt;
    time_.delta = dt;
    time_.real_delta = dt;
    // The running totals are kept apart and narrowed for scripts, so rounding to float does not
    // build up from frame to frame.
    time_.time = float(clock_);
    time_.real_time = float(real_clock_);
    ++time_.frame;

    // Behaviours woken in the last frame start here, before physics or the pointer can send them
    // events.
    start_pending();

    physics_accum_ += dt;
    int steps = 0;
    // The small tolerance lets a step run that rounding left just short. With a physics step of
    // 0.02, a frame of 0.05 runs two steps and carries 0.01 over to the next frame.
    while (physics_accum_ + 1e-7f >= config_.physics_step && steps < 8) {
        physics_accum_ -= config_.physics_step;
        physics_step();
        ++steps;
    }
    // At a step of 0.02, a one second stall simulates 0.16 seconds and drops the rest.
    if (steps == 8) physics_accum_ = 0;  // a long stall: don't spiral

    // Tells the pointer code whether the contacts were tested in this frame already.
    route_pointer(steps > 0);
    update_behaviours();
    run_scheduler();
    guarded([&] { tweens_.update(dt); });
    guarded([&] { itweens_.update(dt); });
    animate(dt);
    end_of_frame();
}

void Engine::update_behaviours() {
    // Objects created during the updates lie beyond this count and are first visited in the next
    // frame.
    size_t n = objects_.size();
    for (size_t i = 0; i < n && i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.destroying_ || !o.active_in_hierarchy()) continue;
        // A behaviour added (or first woken) during this frame, in a handler
        // before or during the updates, has its start and first update in the
        // next frame.
        for_each_behaviour(o, [](Behaviour& b) { b.update(); }, true, true);
    }
}

// ---------------------------------------------------------------- physics

void Engine::physics_step() { test_contacts(true); }

// This step's overlaps against the last's: leaves, then enters, then (on a
// physics step) stays, each in the order the pairs were found.
void Engine::test_contacts(bool with_stays) {
    // A snapshot of the colliders taken before any handler runs, so that one handler moving an
    // object cannot change which pairs this pass finds.
    struct Entry {
        GameObject* o;
        Bounds b;
        bool trigger;
        ColliderKind kind;
    };
    std::vector<Entry> live;
    for (auto& o : objects_) {
        const Collider* c = o->get<Collider>();
        if (!c || !c->enabled || o->destroying_ || !o->active_in_hierarchy()) continue;
        live.push_back({o.get(), o->collider_bounds(), c->trigger, c->kind});
    }
    std::set<std::pair<uint64_t, uint64_t>> now;
    std::vector<std::pair<GameObject*, GameObject*>> entered, stayed;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            auto& a = live[i];
            auto& b = live[j];
            // Flat and 3D colliders do not meet each other, and a pair of which neither side is a
            // trigger produces no events.
            if (a.kind != b.kind || !(a.trigger || b.trigger)) continue;
            if (!a.b.overlaps(b.b, a.kind == ColliderKind::Box3D)) continue;
            // The smaller id comes first, so objects 7 and 3 give the key (3, 7) whichever is
            // found first, and can be matched with the last test.
            auto key = std::minmax(a.o->id_, b.o->id_);
            now.insert(key);
            (contacts_.count(key) ? stayed : entered).emplace_back(a.o, b.o);
        }
    // Handles are taken from the old contact_objects_ before it is rebuilt. One whose object has
    // been freed comes back empty, and deliver() then skips the pair.
    std::vector<std::pair<Handle<GameObject>, Handle<GameObject>>> left;
    for (auto& key : contacts_)
        if (!now.count(key)) left.emplace_back(contact_objects_[key.first], contact_objects_[key.second]);
    // Remember who is in contact before any handler runs (handlers may destroy or disable).
    contacts_ = now;
    contact_objects_.clear();
    for (auto& key : now) {
        for (uint64_t id : {key.first, key.second})
            for (auto& e : live)
                if (e.o->id_ == id) contact_objects_[id] = Handle<GameObject>(e.o);
    }

    // Tells both sides of a pair. The handles are resolved again for the second side, as the first
    // side's handlers may have removed either object. Disabled behaviours hear these events too.
    auto deliver = [this](Handle<GameObject> ha, Handle<GameObject> hb, auto hook) {
        if (GameObject* a = ha.get())
            if (GameObject* b = hb.get()) for_each_behaviour(*a, [&](Behaviour& x) { hook(x, *b); }, false);
        if (GameObject* b = hb.get())
            if (GameObject* a = ha.get()) for_each_behaviour(*b, [&](Behaviour& x) { hook(x, *a); }, false);
    };
    for (auto& [a, b] : left)
        deliver(a, b, [](Behaviour& x, GameObject& other) { x.on_trigger_exit(other); });
    for (auto& [a, b] : entered)
        deliver(Handle<GameObject>(a), Handle<GameObject>(b), [](Behaviour& x, GameObject& other) { x.on_trigger_enter(other); });
    if (!with_stays) return;
    for (auto& [a, b] : stayed)
        deliver(Handle<GameObject>(a), Handle<GameObject>(b), [](Behaviour& x, GameObject& other) { x.on_trigger_stay(other); });
}

// ---------------------------------------------------------------- camera and pointer

GameObject* Engine::main_camera() const {
    GameObject* any = nullptr;
    for (auto& o : objects_) {
        if (o->destroying_ || !o->get<Camera>() || !o->active_in_hierarchy()) continue;
        if (o->tag_ == "MainCamera") return o.get();
        if (!any) any = o.get();
    }
    return any;
}

namespace {
// The defaults stand in when a scene has no camera: a view 10 units high, centred on the origin
// and seen from z -10.
struct View {
    Vec3 pos{0, 0, -10};
    double half_w = 5 * kDesignAspect, half_h = 5;
};
// The camera's view on a screen of w x h pixels (platform/view.hpp).
View view_of(const GameObject* cam, double w, double h) {
    View v;
    float size = 5;
    if (cam) {
        v.pos = cam->position();
        size = cam->get<Camera>()->ortho_size;
    }
    ViewExtent e = view_extent(size, w, h);
    v.half_w = e.half_w;
    v.half_h = e.half_h;
    return v;
}
}  // namespace

void Engine::set_screen_size(int w, int h) {
    // Sizes of zero or less are ignored, because the screen size is a divisor in view_to_world().
    if (w > 0 && h > 0) {
        config_.screen_width = w;
        config_.screen_height = h;
    }
}

// Worked in double and rounded once, so that a world point taken to the
// screen and back comes out as it went in.
namespace {
// Screen positions become fractions of the screen, measured from its centre. On a screen 1000 wide
// with half_w 8 and the camera at x 0, pixel 750 gives (0.75 - 0.5) * 16 = 4.
Vec2 view_to_world(const View& v, double w, double h, Vec2 s) {
    return {float(double(v.pos.x) + (double(s.x) / w - 0.5) * 2 * v.half_w),
            float(double(v.pos.y) + (double(s.y) / h - 0.5) * 2 * v.half_h)};
}
}  // namespace

Vec3 Engine::screen_to_world(Vec3 s) const {
    View v = view_of(main_camera(), config_.screen_width, config_.screen_height);
    Vec2 p = view_to_world(v, config_.screen_width, config_.screen_height, {s.x, s.y});
    // The incoming z is a distance from the camera along z, so 0 gives a point in the camera's own
    // plane.
    return {p.x, p.y, v.pos.z + s.z};
}

// The inverse of screen_to_world(): x 4 in a view of half width 8 gives 4 / 16 + 0.5 = 0.75, which
// is pixel 750 of 1000. The z returned is the distance from the camera.
Vec3 Engine::world_to_screen(Vec3 p) const {
    double w = config_.screen_width, h = config_.screen_height;
    View v = view_of(main_camera(), w, h);
    return {float(((double(p.x) - v.pos.x) / (2 * v.half_w) + 0.5) * w),
            float(((double(p.y) - v.pos.y) / (2 * v.half_h) + 0.5) * h), p.z - v.pos.z};
}

std::vector<RayHit> Engine::raycast(Vec2 screen, const GameObject* camera) const {
    // A passed object that has no Camera is ignored in favour of the main camera.
    const GameObject* cam = camera && camera->get<Camera>() ? camera : main_camera();
    View v = view_of(cam, config_.screen_width, config_.screen_height);
    Vec2 at = view_to_world(v, config_.screen_width, config_.screen_height, screen);
    float x = at.x, y = at.y;
    std::vector<RayHit> hits;
    for (auto& o : objects_) {
        const Collider* c = o->get<Collider>();
        if (!c || c->kind != ColliderKind::Box3D) continue;
        Bounds b = o->collider_bounds();
        // A box that lies wholly behind the camera is left out. One that merely reaches behind it
        // still counts.
        if (!b.contains_xy(x, y) || b.max.z < v.pos.z) continue;
        // With the camera at z -10, a box starting at z 3 is at distance 13. One starting at z -12
        // and reaching past the camera would give -2, so it is held at 0.
        hits.push_back({o.get(), std::max(0.0f, b.min.z - v.pos.z)});
    }
    // The stable sort keeps objects at equal distance in creation order.
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

GameObject* Engine::pick(Vec2 screen) const {
    Vec3 p = screen_to_world({screen.x, screen.y, 0});
    GameObject* best = nullptr;
    int best_order = INT_MIN;
    float best_z = 0;
    for (auto& o : objects_) {
        if (!o->get<Collider>()) continue;
        Bounds b = o->collider_bounds();
        if (!b.contains_xy(p.x, p.y)) continue;
        const Sprite* s = o->get<Sprite>();
        // A collider without a sprite ranks just above INT_MIN, so practically any sprite is
        // picked before it.
        int order = s ? s->order : INT_MIN + 1;
        // Front-most wins: higher sorting order, then nearer the camera, then the later object.
        if (!best || order > best_order || (order == best_order && b.min.z <= best_z)) {
            best = o.get();
            best_order = order;
            best_z = b.min.z;
        }
    }
    return best;
}

// UI buttons are tried first, and a collider is picked only if no button lies under the pointer.
// The pressed object is remembered until release, wherever the pointer moves.
void Engine::route_pointer(bool contacts_current) {
    Vec2 at = input_.pointer;
    if (input_.pointer_down) {
        Vec3 p = screen_to_world({at.x, at.y, 0});
        GameObject* ui = nullptr;
        int ui_order = INT_MIN;
        for (auto& o : objects_) {
            const UiButton* u = o->get<UiButton>();
            if (!u || o->destroying_ || !o->active_in_hierarchy()) continue;
            Vec3 c = o->position();
            Vec3 s = o->lossy_scale();
            // The absolute value keeps mirrored buttons usable: a width of 4 at scale -1.5 gives a
            // half width of 3.
            float hw = std::fabs(u->size.x * s.x) / 2, hh = std::fabs(u->size.y * s.y) / 2;
            if (p.x < c.x - hw || p.x > c.x + hw || p.y < c.y - hh || p.y > c.y + hh) continue;
            const Sprite* sp = o->get<Sprite>();
            int order = sp ? sp->order : 0;
            // Equal order goes to the later object, in line with pick().
            if (!ui || order >= ui_order) {
                ui = o.get();
                ui_order = order;
            }
        }
        // A press on what cannot be used now is answered all the same: "not yet".
        if (ui) {
            // A press only marks the button. Its operation is sent on release, if the pointer is
            // still inside.
            ui_pressed_ = Handle<GameObject>(ui);
            if (!ui->get<UiButton>()->interactable) ui_sounds_.play(kNotYetSound);
        } else if (GameObject* hit = pick(at)) {
            pressed_ = Handle<GameObject>(hit);
            // Asked before the handlers run, since they may change whether the object would take a
            // press.
            bool taken = takes_press(*hit);
            for_each_behaviour(*hit, [](Behaviour& b) { b.on_pointer_down(); });
            if (!taken) ui_sounds_.play(kNotYetSound);
        }
    } else if (input_.pointer_held) {
        // Drags go to the object that was pressed, even when the pointer has left it, and not in
        // the frame of the press itself.
        if (GameObject* o = pressed_.get()) for_each_behaviour(*o, [](Behaviour& b) { b.on_pointer_drag(); });
    }
    // Not an else branch, so a press and release within one frame both take effect.
    if (input_.pointer_up) {
        // A drop counts where the child saw it: a release in a frame without
        // a physics step first tests the contacts as they stand (enters and
        // leaves only, so stays stay one per physics step).
        if (pressed_ && !contacts_current) test_contacts(false);
        if (GameObject* o = pressed_.get()) for_each_behaviour(*o, [](Behaviour& b) { b.on_pointer_up(); });
        pressed_ = {};
        if (GameObject* u = ui_pressed_.get()) {
            const UiButton* btn = u->get<UiButton>();
            Vec3 p = screen_to_world({at.x, at.y, 0});
            Vec3 c = u->position();
            Vec3 s = u->lossy_scale();
            // Checked again at release, as the button may have been switched off or hidden while
            // it was held.
            if (btn && btn->interactable && u->active_in_hierarchy()) {
                float hw = std::fabs(btn->size.x * s.x) / 2, hh = std::fabs(btn->size.y * s.y) / 2;
                bool inside = p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh;
                if (inside && !btn->op.empty()) {
                    // A button that names no target sends the operation to itself.
                    GameObject* target = btn->target.empty() ? u : find(btn->target);
                    if (!target)
                        report("UI button \"" + u->name() + "\": no object \"" + btn->target + "\"");
                    else if (!target->send(btn->op))
                        report("UI button \"" + u->name() + "\": no behaviour of \"" + target->name() +
                               "\" has the operation \"" + btn->op + "\"");
                }
            }
        }
        ui_pressed_ = {};
    }
}

// ---------------------------------------------------------------- timed calls

void Engine::invoke_later(Behaviour& b, std::string op, float delay) {
    // Negative delays count as zero. The sequence number lets run_scheduler() tell calls added
    // during its pass from those queued before it.
    Timed t;
    t.wake = clock_ + double(std::max(0.0f, delay));
    t.seq = ++timed_seq_;
    t.owner = Handle<Behaviour>(&b);
    t.op = std::move(op);
    game_timed_.push(std::move(t));
}

void Engine::start_routine(Behaviour& b, Routine r) {
    if (!r.valid()) return;
    auto shared = std::make_shared<Routine>(std::move(r));
    Handle<Behaviour> owner(&b);
    // Read before the first resume, so that a stop_routines() from within the body is noticed when
    // the next wait is scheduled.
    uint64_t epoch = b.routine_epoch_;
    // The body runs up to its first wait at once, inside the caller, and not at the next scheduler
    // pass.
    guarded([&] { shared->resume(); });
    schedule_routine(owner, shared, epoch);
}

// A routine goes on only while no stop_routines() has come since it was
// started, from its own body included.
void Engine::schedule_routine(Handle<Behaviour> owner, std::shared_ptr<Routine> r, uint64_t epoch) {
    // Nothing is queued once the owner is gone, the body has finished or the routines were
    // stopped. Dropping the last shared pointer then frees the routine.
    if (!owner || r->done() || owner->routine_epoch_ != epoch) return;
    Timed t;
    t.seq = ++timed_seq_;
    t.owner = owner;
    t.epoch = epoch;
    t.routine = std::move(r);
    Wait w = t.routine->wait();
    switch (w.kind) {
        case WaitKind::Frame:
            t.frame_wait = true;
            next_frame_.push_back(std::move(t));
            break;
        case WaitKind::GameSeconds:
            t.wake = clock_ + double(std::max(0.0f, w.seconds));
            game_timed_.push(std::move(t));
            break;
        case WaitKind::RealSeconds:
            t.real = true;
            t.wake = real_clock_ + double(std::max(0.0f, w.seconds));
            real_timed_.push(std::move(t));
            break;
    }
}

void Engine::stop_routines(Behaviour& b) {
    // Entries the scheduler has already taken out for this pass see the new
    // epoch and are dropped there; the queues are cleared of the rest now.
    ++b.routine_epoch_;
    // A priority queue cannot be searched in place, so it is emptied and refilled with what stays.
    // Delayed calls of the same behaviour have no routine and are kept.
    auto drop = [&b](std::priority_queue<Timed, std::vector<Timed>, Later>& q) {
        std::vector<Timed> keep;
        while (!q.empty()) {
            Timed t = q.top();
            q.pop();
            if (!(t.routine && t.owner.same(&b))) keep.push_back(std::move(t));
        }
        for (auto& t : keep) q.push(std::move(t));
    };
    drop(game_timed_);
    drop(real_timed_);
    next_frame_.erase(std::remove_if(next_frame_.begin(), next_frame_.end(),
                                     [&b](const Timed& t) { return t.routine && t.owner.same(&b); }),
                      next_frame_.end());
}

void Engine::run_timed(Timed& t) {
    Behaviour* b = t.owner.get();
    if (!b || b->destroying_) return;
    if (t.routine) {
        // An old epoch means the routine was stopped after this entry had been taken out of its
        // queue. Returning without scheduling it again ends it for good.
        if (t.epoch != b->routine_epoch_ || !b->object().active_in_hierarchy()) return;
        guarded([&] { t.routine->resume(); });
        schedule_routine(t.owner, t.routine, t.epoch);
    } else {
        // A delayed call, unlike a routine, also goes through on an inactive object. The start
        // hook may free the owner, hence the check of the handle before the call.
        ensure_started(*b);
        if (t.owner && !b->invoke(t.op))
            report(std::string("delayed call \"") + t.op + "\": " + b->class_name() + " of \"" + b->object().name() +
                   "\" has no such operation");
    }
}

void Engine::run_scheduler() {
    uint64_t last = timed_seq_;  // entries added while this runs wait for the next frame
    std::vector<Timed> frames;
    frames.swap(next_frame_);
    for (auto& t : frames) {
        if (t.seq > last) next_frame_.push_back(std::move(t));
        else run_timed(t);
    }
    auto drain = [&](std::priority_queue<Timed, std::vector<Timed>, Later>& q, double now) {
        // New entries that are already due are set aside until the loop ends. A routine that waits
        // zero seconds would otherwise be taken out, run and queued again without end in a single
        // frame.
        std::vector<Timed> later;
        while (!q.empty() && q.top().wake <= now + 1e-6) {
            Timed t = q.top();
            q.pop();
            if (t.seq > last) {
                later.push_back(std::move(t));
                continue;
            }
            run_timed(t);
        }
        for (auto& t : later) q.push(std::move(t));
    };
    drain(game_timed_, clock_);
    drain(real_timed_, real_clock_);
}

// ---------------------------------------------------------------- animation

namespace {

// Interpolates linearly between keys and holds the end values outside them. With keys of 10 at 1 s
// and 20 at 3 s, time 1.5 gives u = 0.25 and the value 12.5.
std::vector<float> sample(const Animator::Track& tr, float t) {
    if (tr.keys.empty()) return {};
    if (t <= tr.keys.front().time) return tr.keys.front().value;
    if (t >= tr.keys.back().time) return tr.keys.back().value;
    for (size_t i = 1; i < tr.keys.size(); ++i) {
        const auto& a = tr.keys[i - 1];
        const auto& b = tr.keys[i];
        if (t <= b.time) {
            float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
            std::vector<float> v(a.value.size());
            // The earlier key sets the number of components. One that the later key lacks holds
            // its value.
            for (size_t k = 0; k < v.size(); ++k) v[k] = a.value[k] + (k < b.value.size() ? b.value[k] - a.value[k] : 0) * u;
            return v;
        }
    }
    return tr.keys.back().value;
}

// Flattens a property into floats in the layout write_property() takes, with positions, scales and
// angles local to the parent. An unknown property, or a colour without a sprite, gives an empty
// list.
std::vector<float> read_property(GameObject& o, const std::string& prop) {
    auto v3 = [](Vec3 v) { return std::vector<float>{v.x, v.y, v.z}; };
    if (prop == "position") return v3(o.local_position());
    if (prop == "scale") return v3(o.local_scale());
    if (prop == "rotation") return v3(o.local_euler());
    if (prop == "active") return {o.active_self() ? 1.0f : 0.0f};
    if (prop == "color")
        if (Sprite* s = o.get<Sprite>()) return {s->color.r, s->color.g, s->color.b, s->color.a};
    return {};
}

void write_property(GameObject& o, const std::string& prop, const std::vector<float>& v) {
    // Components missing from the list keep the object's present value, so a track may drive x
    // alone.
    auto at = [&](size_t i, float def) { return i < v.size() ? v[i] : def; };
    if (prop == "position") {
        Vec3 p = o.local_position();
        o.set_local_position({at(0, p.x), at(1, p.y), at(2, p.z)});
    } else if (prop == "scale") {
        Vec3 s = o.local_scale();
        o.set_local_scale({at(0, s.x), at(1, s.y), at(2, s.z)});
    } else if (prop == "rotation") {
        Vec3 e = o.local_euler();
        // A single number is a turn about z, not about x as the general rule would have it.
        if (v.size() == 1) o.set_local_euler({e.x, e.y, v[0]});
        else o.set_local_euler({at(0, e.x), at(1, e.y), at(2, e.z)});
    } else if (prop == "active") {
        // Interpolated values become a switch: between keys of 0 and 1 the object comes on
        // halfway.
        o.set_active(at(0, 1) >= 0.5f);
    } else if (prop == "color") {
        if (Sprite* s = o.get<Sprite>()) s->color = {at(0, s->color.r), at(1, s->color.g), at(2, s->color.b), at(3, s->color.a)};
    }
}

GameObject* track_target(GameObject& o, const std::string& name) {
    if (name.empty()) return &o;
    return o.find_descendant(name);
}

}  // namespace

void Engine::play_animator(GameObject& o, const std::string& state) {
    Animator* a = o.get<Animator>();
    if (!a) return;
    for (size_t i = 0; i < a->states.size(); ++i)
        if (a->states[i].name == state) {
            // The values to go back to are taken once, before the first state plays, and cover the
            // tracks of all states. Taken later, they would hold values that an animation had
            // already written.
            if (!a->defaults_taken) {
                a->defaults_taken = true;
                for (auto& st : a->states)
                    for (auto& tr : st.tracks)
                        if (GameObject* t = track_target(o, tr.target)) {
                            bool seen = false;
                            // Several states may drive the same property of the same target, and
                            // one saved value is enough for them.
                            for (auto& d : a->defaults) seen |= d.target == tr.target && d.property == tr.property;
                            if (!seen) a->defaults.push_back({tr.target, tr.property, read_property(*t, tr.property)});
                        }
            }
            a->state = int(i);
            a->time = 0;
            return;
        }
}

// Puts the saved values back and leaves no state playing. The saved set is kept, so a later play
// and rebind returns to the same starting values.
void Engine::rebind_animator(GameObject& o) {
    Animator* a = o.get<Animator>();
    if (!a) return;
    for (auto& d : a->defaults)
        if (GameObject* t = track_target(o, d.target)) write_property(*t, d.property, d.value);
    a->state = -1;
    a->time = 0;
}

void Engine::animate(float dt) {
    size_t n = objects_.size();
    for (size_t i = 0; i < n && i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.destroying_ || !o.active_in_hierarchy()) continue;
        if (auto* sa = o.get<SpriteAnimation>()) sa->advance(dt);
        if (auto* au = o.get<AudioSource>()) au->advance(dt);
        if (auto* ps = o.get<ParticleSystem>()) ps->advance(dt);
        Animator* a = o.get<Animator>();
        if (!a || !a->enabled || a->state < 0 || a->state >= int(a->states.size())) continue;
        const Animator::State& st = a->states[size_t(a->state)];
        float before = a->time;
        float now = before + dt;
        // In a loop of length 2, a step of 0.3 from 1.9 reaches 2.2 and wraps to 0.2. A state that
        // does not loop stops at its length.
        if (st.loop && st.length > 0 && now > st.length) now = std::fmod(now, st.length);
        else if (!st.loop && now > st.length) now = st.length;
        a->time = now;
        for (auto& tr : st.tracks)
            if (GameObject* t = track_target(o, tr.target)) write_property(*t, tr.property, sample(tr, now));
        Handle<GameObject> self(&o);
        // Due events are copied before any is sent, because a handler may change the animator or
        // destroy the object.
        std::vector<Animator::Event> due;
        for (auto& ev : st.events) {
            bool wrapped = now < before;
            // After a wrap from 1.9 to 0.2, events at 1.95 and at 0.1 both fall due. Without one,
            // the range excludes its start and includes its end, so an event does not fire in two
            // successive steps.
            bool hit = wrapped ? (ev.time > before || ev.time <= now) : (ev.time > before && ev.time <= now);
            // An event at time 0 is never later than before, so the first step of a state needs
            // this case.
            if (before == 0 && ev.time == 0) hit = true;
            if (hit) due.push_back(ev);
        }
        for (auto& ev : due) {
            if (!self) break;
            if (!o.send(ev.op, ev.arg))
                report("animation event of \"" + o.name() + "\": no behaviour of it has the operation \"" + ev.op + "\"");
        }
    }
}

Material& Engine::material(const std::string& name) {
    // The first request for a name creates its entry, and later requests return the same one.
    auto& m = materials_[name];
    m.name = name;
    return m;
}

// ---------------------------------------------------------------- end of frame

void Engine::end_of_frame_destroy() {
    if (!destroy_pending_) return;
    destroy_pending_ = false;
    // A destroyed object leaves every trigger it was in: the survivors hear it
    // while the object still exists.
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        GameObject* a = contact_objects_[it->first].get();
        GameObject* b = contact_objects_[it->second].get();
        bool gone_a = !a || a->destroying_, gone_b = !b || b->destroying_;
        if (!gone_a && !gone_b) {
            ++it;
            continue;
        }
        // Erased before the hook, so the next contact test does not report the same leave again.
        it = contacts_.erase(it);
        // When both objects are going, neither is told.
        if (a && b && gone_a != gone_b) {
            GameObject& survivor = gone_a ? *b : *a;
            GameObject& leaver = gone_a ? *a : *b;
            for_each_behaviour(survivor, [&](Behaviour& x) { x.on_trigger_exit(leaver); }, false);
        }
    }
    // Behaviours first: hooks run while their objects still exist.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        for (size_t k = 0; k < o.behaviours_.size(); ++k) {
            Behaviour& b = *o.behaviours_[k];
            if (!(b.destroying_ || o.destroying_)) continue;
            // on_disable comes before on_destroy, and only for a behaviour that had its on_enable.
            // One that never woke gets neither hook.
            if (b.enabled_notified_) {
                b.enabled_notified_ = false;
                guarded([&] { b.on_disable(); });
            }
            if (b.awoken_) guarded([&] { b.on_destroy(); });
        }
    }
    // Behaviours are freed while all objects still exist, before the object list itself is cut
    // down.
    for (auto& o : objects_) {
        auto& bs = o->behaviours_;
        if (o->destroying_) bs.clear();
        else bs.erase(std::remove_if(bs.begin(), bs.end(), [](auto& b) { return b->destroying_; }), bs.end());
    }
    // A surviving parent must drop the child from its list before the object is freed.
    for (auto& o : objects_)
        if (o->destroying_ && o->parent_ && !o->parent_->destroying_) {
            auto& sib = o->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
        }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroying_; }),
                   objects_.end());
}

void Engine::end_of_frame() {
    end_of_frame_destroy();
    if (!pending_scene_.empty()) {
        std::string name;
        // The name is taken out before loading, so a load_scene() made by the new scene's awake
        // hooks stays pending for the end of the next frame.
        name.swap(pending_scene_);
        load_from(config_.data_dir, name);
    }
    input_.end_frame();
}

}  // namespace sc

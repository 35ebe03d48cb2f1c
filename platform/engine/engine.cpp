/*
 * Runs a scene as a set of named objects with behaviours: it builds and swaps scenes, wakes and
 * starts behaviours, and drives them frame by frame. A behaviour passes from wake_behaviour
 * through unstarted_ to ensure_started, which for_each_behaviour also calls ahead of the event it
 * delivers. Destruction is first a mark; end_of_frame_destroy later runs the hooks and frees what
 * is marked. Hooks may add, disable or remove things while a loop is running, hence the loops by
 * index and the Handles tested again after calls. objects_, by_name_ and the parents' child lists
 * must agree, which create_object, renamed and remove_objects see to.
 */
#include "platform/engine/engine.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/scene_loader.hpp"
#include "platform/engine/view.hpp"

namespace sc {

namespace {
// Not owned. Null before the first engine is constructed and after the current one is destroyed.
Engine* g_current = nullptr;
}

Engine* Engine::current() { return g_current; }

Engine::Engine(EngineConfig config, Log& log, Settings& settings, const Registry& registry)
    : config_(std::move(config)),
      log_(log),
      settings_(settings),
      registry_(registry),
      random_(config_.seed),
      scheduler_(
          clock_, real_clock_,
          [this](Behaviour& b, const std::string& op) {
              // start() may end the behaviour's life, so the handle is tested again before the
              // operation is invoked.
              Handle<Behaviour> h(&b);
              ensure_started(b);
              if (h && !b.invoke(op))
                  report(std::string("delayed call \"") + op + "\": " + b.class_name() + " of \"" +
                         b.object().name() + "\" has no such operation");
          },
          [this](Routine& r) { guarded([&] { r.resume(); }); }) {
    time_.fixed_delta = config_.physics_step;
    arg_tweens_.set_invoker([this](GameObject& target, const std::string& op) {
        if (!op.empty() && !target.send(op))
            report("oncomplete \"" + op + "\": no behaviour of \"" + target.name() + "\" has that operation");
    });
    arg_tweens_.set_reporter([this](const std::string& error) { report(error); });
    tweens_.set_reporter([this](const std::string& error) { report(error); });
    // A second engine takes over here; the first is not put back when the second goes.
    g_current = this;
}

Engine::~Engine() {
    // Free behaviours before objects so that no hook sees half-freed objects.
    for (auto& o : objects_) o->behaviours_.clear();
    objects_.clear();
    // Cleared only if it still points here, so that destroying an older engine leaves a newer one
    // current.
    if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------- objects

GameObject& Engine::create_object(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *o;
    ref.id_ = next_id_++;
    // Objects made during a load carry the load's own number, by which load_from tells them from
    // the running scene and can throw them away if the load fails.
    ref.generation_ = loading_generation_ ? loading_generation_ : generation_;
    objects_.push_back(std::move(o));
    by_name_[ref.name_].push_back(&ref);  // the newest: last of its name
    if (parent) ref.set_parent(parent, false);
    return ref;
}

// Out of the old name's list and into the new one's at its place in creation
// order (ids grow in creation order).
void Engine::renamed(GameObject& o, const std::string& old_name) {
    // Expects o.name_ to hold the new name already. An emptied list is erased, so a name in the
    // index has at least one object.
    if (auto old = by_name_.find(old_name); old != by_name_.end()) {
        std::erase(old->second, &o);
        if (old->second.empty()) by_name_.erase(old);
    }
    auto& list = by_name_[o.name_];
    // With ids 3, 7 and 9 in the list, an object of id 5 goes before 7. find() relies on this
    // order to prefer the oldest of equals.
    auto at = std::lower_bound(list.begin(), list.end(), o.id_, [](const GameObject* a, uint64_t id) { return a->id_ < id; });
    list.insert(at, &o);
}

// `gone` is asked several times about the same object and must give the same answer until the end.
// The pointers are taken out of the child lists and the index first and the objects freed last,
// since both the predicate and the erasing read them.
template <class Gone>
void Engine::remove_objects(Gone gone) {
    // Each parent and each name that loses any is filtered once.
    std::vector<GameObject*> parents;
    // Iterators can be kept here because erasing from an unordered_map invalidates only the erased
    // entry's own.
    std::vector<decltype(by_name_)::iterator> names;
    for (auto& o : objects_) {
        if (!gone(*o)) continue;
        // A parent that goes too is left out: its child list dies with it.
        if (o->parent_ && !gone(*o->parent_)) parents.push_back(o->parent_);
        if (auto named = by_name_.find(o->name_); named != by_name_.end()) names.push_back(named);
    }
    std::sort(parents.begin(), parents.end(), std::less<>{});
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    // Map iterators have no order of their own, so they are sorted by the address of their entry.
    // Sorting brings duplicates together for unique; a name left in twice could be erased twice.
    auto by_entry = [](auto a, auto b) { return std::less<>{}(&*a, &*b); };
    std::sort(names.begin(), names.end(), by_entry);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    auto drop = [&](const GameObject* o) { return gone(*o); };
    for (GameObject* p : parents) std::erase_if(p->children_, drop);
    for (auto named : names) {
        std::erase_if(named->second, drop);
        if (named->second.empty()) by_name_.erase(named);
    }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return gone(*o); });
}

// A destroyed object stays findable until the frame ends, behind any live
// object of the same name (a replacement made in the same frame wins).
GameObject* Engine::find(std::string_view name) const {
    auto named = by_name_.find(name);
    if (named == by_name_.end()) return nullptr;
    GameObject* best = nullptr;
    // Ranks run from 0 to 3: live and active, live but inactive, dying and active, dying and
    // inactive. 4 is worse than any, so the first candidate is taken. A live inactive object (1)
    // thus beats a dying active one (2), and the strict comparison below keeps the oldest among
    // equals.
    int best_rank = 4;
    for (GameObject* o : named->second) {
        if (loading_generation_ && o->generation_ != loading_generation_) continue;
        int rank = (o->destroying_ ? 2 : 0) + (o->active_in_hierarchy() ? 0 : 1);
        if (rank == 0) return o;
        if (rank < best_rank) {
            best = o;
            best_rank = rank;
        }
    }
    return best;
}

// Unlike find(), this never returns an inactive object and does not narrow its search to the
// loading scene. It walks all objects, as tags have no index.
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
    if (loading_generation_ && b.object().generation_ == loading_generation_) return;  // woken after the load
    // On an inactive object nothing happens yet; activation_changed wakes the behaviour when the
    // object becomes active.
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
    // The size is read afresh each time because awake may attach more behaviours. One already
    // woken on being attached is met again here, and its flags make the second call do nothing.
    for (size_t i = 0; i < o.behaviours_.size(); ++i) wake_behaviour(*o.behaviours_[i]);
    play_on_awake(o);
}

// Can be called again at no cost: awake runs once in a behaviour's life, on_enable once for each
// spell of being enabled on an active object. A disabled behaviour still gets its awake.
void Engine::wake_behaviour(Behaviour& b) {
    Handle<Behaviour> h(&b);
    if (!b.awoken_) {
        // Set before the call, so that a wake reached from inside awake does not run it a second
        // time.
        b.awoken_ = true;
        // for_each_behaviour skips a behaviour in the frame it was woken, when asked to. If
        // settle_scene runs after frame 10, one added by a start is marked 11, sits out the
        // updates of frame 11 and has its first in frame 12, just as if the start had run in step
        // 11.
        b.woken_frame_ = time_.frame + (starting_ahead_ ? 1 : 0);
        guarded([&] { b.awake(); });
        // awake may have freed the behaviour, and then b must not be touched again.
        if (!h) return;
        unstarted_.push_back(h);
    }
    // enabled_notified_ records that on_enable was delivered, so that on_disable follows only an
    // on_enable and neither comes twice in a row.
    if (b.enabled_ && !b.enabled_notified_ && b.object().active_in_hierarchy() && !b.destroying_) {
        b.enabled_notified_ = true;
        guarded([&] { b.on_enable(); });
    }
}

void Engine::ensure_started(Behaviour& b) {
    if (b.started_ || !b.awoken_ || !b.enabled_ || b.destroying_) return;
    if (!b.object().active_in_hierarchy()) return;
    // Set before the call: a nested event does not start it again, and a start that throws a
    // ScriptError is not tried a second time.
    b.started_ = true;
    guarded([&] { b.start(); });
}

void Engine::start_pending() {
    if (unstarted_.empty()) return;
    std::vector<Handle<Behaviour>> list;
    // The list is taken out first, so that behaviours woken by these starts collect in the empty
    // unstarted_ and wait for the next pass instead of growing the list being walked.
    list.swap(unstarted_);
    for (auto& h : list) {
        Behaviour* b = h.get();
        // It may be gone, or an event or a delayed call may have started it already.
        if (!b || b->started_) continue;
        ensure_started(*b);
        if (h && !h->started_) unstarted_.push_back(h);  // disabled or inactive: later
    }
}

void Engine::settle_scene() {
    // Only a scene loaded by end_of_frame sets the flag, and it is cleared at once, so drawing
    // twice between steps starts nothing twice.
    if (!fresh_scene_) return;
    fresh_scene_ = false;
    // Held until the next step has moved the clock and calls release(), so that waits begun by
    // these starts count from that step.
    scheduler_.hold();
    starting_ahead_ = true;
    start_pending();
    starting_ahead_ = false;
    started_ahead_ = true;
}

// Walks the subtree with a stack instead of recursion. The new state is read once from `o`: under
// an inactive parent, an object switched on still counts as inactive, and no behaviour is woken.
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
                // Going inactive ends the behaviour's routines for good; becoming active again
                // does not resume them. Merely disabling the behaviour does not stop them
                // (behaviour_enabled_changed).
                stop_routines(b);
                if (b.enabled_notified_) {
                    b.enabled_notified_ = false;
                    guarded([&] { b.on_disable(); });
                }
            }
        }
        if (active) play_on_awake(*g);
        for (GameObject* c : g->children_) stack.push_back(c);
    }
}

void Engine::behaviour_enabled_changed(Behaviour& b) {
    // On an inactive object the change goes unannounced: on_disable was sent when it went
    // inactive, and wake_behaviour reads enabled_ when it becomes active.
    if (!b.object().active_in_hierarchy()) return;
    if (b.enabled_) {
        wake_behaviour(b);
    } else if (b.enabled_notified_) {
        b.enabled_notified_ = false;
        guarded([&] { b.on_disable(); });
    }
}

// The one way events, updates and pointer calls reach behaviours. The count is taken at the start,
// so a behaviour added by `fn` does not hear the same event, while the second bound covers a list
// that shrinks. Triggers pass only_enabled as false, updates pass skip_new as true.
template <class Fn>
void Engine::for_each_behaviour(GameObject& o, Fn fn, bool only_enabled, bool skip_new) {
    Handle<GameObject> self(&o);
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
        // start may have destroyed the behaviour, or marked it to go.
        if (!hb || b->destroying_) continue;
        guarded([&] { fn(*b); });
        if (!self) return;
    }
}

// ---------------------------------------------------------------- errors

void Engine::guarded(const std::function<void()>& fn) {
    // Only ScriptError stops here; any other exception goes on to the caller. What the handler did
    // before throwing stays done.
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

void Engine::load_scene(const std::string& name) {
    // The last request of a frame wins. An empty name leaves nothing pending, since an empty
    // pending_scene_ means no request.
    requested_scene_ = name;
    pending_scene_ = name;
}

bool Engine::load_scene_now(const std::string& name) { return load_from(config_.data_dir, name); }

bool Engine::load_scene_now_from(const std::string& data_dir, const std::string& name) {
    return load_from(data_dir, name);
}

// The new scene is built beside the old one, which goes only when the whole file has loaded, so a
// failure leaves the running scene as it was. No behaviour of the new scene is woken by being
// attached; that waits until the old scene is gone and every new object exists.
bool Engine::load_from(const std::string& data_dir, const std::string& name) {
    requested_scene_ = name;
    std::string path = (std::filesystem::path(data_dir) / "scenes" / (name + ".json")).string();
    // If generation_ was 4, it becomes 5 and the load works under 1000005. Objects already there
    // keep their lower numbers, and the new ones are renumbered to 5 once the old scene has gone.
    uint64_t gen = ++generation_ + 1000000;  // never equal to a running generation
    loading_generation_ = gen;
    try {
        if (!std::filesystem::exists(path)) throw SceneDataError(path + ": no such scene file");
        load_scene_file(*this, registry_, path);
    } catch (const std::exception& e) {
        loading_generation_ = 0;
        discard_generation(gen);
        last_load_error_ = std::string("scene \"") + name + "\" not started: " + e.what();
        report(last_load_error_);
        return false;
    }
    // loading_generation_ must still be set here, as unload_scene spares the new objects by it. It
    // also means that a find() made by the old scene's last hooks sees only new objects.
    unload_scene();  // everything but the new scene's objects and the survivors
    loading_generation_ = 0;
    for (auto& o : objects_)
        if (o->generation_ == gen) o->generation_ = generation_;
    scene_name_ = name;
    scene_loaded_at_ = clock_;
    last_load_error_.clear();
    // Wake in creation order: every object of the scene exists now.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.generation_ == generation_ && o.active_in_hierarchy()) wake(o);
    }
    // A copy is walked because a listener may add or remove listeners.
    auto listeners = scene_listeners_;
    for (auto& [id, fn] : listeners) fn(name);
    return true;
}

void Engine::discard_generation(uint64_t gen) {
    for (auto& o : objects_)
        if (o->generation_ == gen) {
            // Dropped without on_disable or on_destroy, unlike the behaviours of a scene that ran.
            o->behaviours_.clear();
            o->destroying_ = true;
        }
    remove_objects([gen](const GameObject& o) { return o.generation_ == gen; });
}

void Engine::unload_scene() {
    for (auto& o : objects_)
        if (!o->persistent() && o->generation_ != loading_generation_) o->destroy();
    // Objects being replaced go now, with their hooks; the new scene starts clean.
    end_of_frame_destroy();
    contacts_.clear();
    // A press held across the change is forgotten even if its object survives: it gets neither a
    // drag nor an on_pointer_up.
    pressed_ = {};
    ui_pressed_ = {};
}

// ---------------------------------------------------------------- frame

void Engine::add_overlay(Overlay* overlay) {
    // Null and an overlay already listed are ignored, so one removal is enough.
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) overlays_.push_back(overlay);
}

void Engine::remove_overlay(Overlay* overlay) { std::erase(overlays_, overlay); }

Overlay* Engine::overlay_up() const {
    for (Overlay* o : overlays_)
        if (o->up()) return o;
    return nullptr;
}

void Engine::step(float dt) {
    // Clocks, frame count and the started-ahead flags stay as they are, so the first step after
    // the overlay carries on from where the game stopped.
    if (Overlay* o = overlay_up()) {
        guarded([&] { o->step(*this, input_); });
        input_.pointer_holds = input_.pointer_held;   // a dialog's press is never handed over
        input_.end_frame();
        return;
    }
    if (dt < 0) dt = 0;
    clock_ += dt;
    real_clock_ += dt;
    time_.delta = dt;
    time_.real_delta = dt;
    time_.time = float(clock_);
    time_.real_time = float(real_clock_);
    ++time_.frame;

    // A scene that was never settled before this step starts in the ordinary way below, and a
    // later settle_scene finds nothing to do.
    fresh_scene_ = false;
    if (started_ahead_) {
        started_ahead_ = false;
        scheduler_.release();
    } else {
        start_pending();
    }

    physics_accum_ += dt;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next. The small
    // tolerance keeps float rounding from putting off a step that is due; the remainder may then
    // be a hair below zero.
    while (physics_accum_ + 1e-7f >= config_.physics_step && steps < 8) {
        physics_accum_ -= config_.physics_step;
        physics_step();
        ++steps;
    }
    // A frame of 0.5 s runs 8 steps of 0.02, or 0.16 s, and the other 0.34 s is dropped for
    // physics, though the game clock has moved by the full 0.5.
    if (steps == 8) physics_accum_ = 0;  // a long stall: don't spiral

    // Runs after physics, so a release in a frame with a physics step can use the contacts just
    // found.
    route_pointer(steps > 0);
    update_behaviours();
    scheduler_.run();
    guarded([&] { tweens_.update(dt); });
    guarded([&] { arg_tweens_.update(dt); });
    animate(dt);
    end_of_frame();
}

void Engine::update_behaviours() {
    // Objects created by an update wait for the next frame; the second bound in the loop covers a
    // scene loaded at once from inside an update.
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

void Engine::test_contacts(bool with_stays) {
    contacts_.test(objects_, with_stays, [this](const Handle<GameObject>& a, const Handle<GameObject>& b, TriggerEvent e) {
        notify_contact(a, b, e);
    });
}

// Both objects hear it, the first one first, each while both still exist.
void Engine::notify_contact(const Handle<GameObject>& ha, const Handle<GameObject>& hb, TriggerEvent e) {
    auto hook = [e](Behaviour& x, GameObject& other) {
        switch (e) {
            case TriggerEvent::Enter: x.on_trigger_enter(other); break;
            case TriggerEvent::Stay: x.on_trigger_stay(other); break;
            case TriggerEvent::Exit: x.on_trigger_exit(other); break;
        }
    };
    if (GameObject* a = ha.get())
        if (GameObject* b = hb.get()) for_each_behaviour(*a, [&](Behaviour& x) { hook(x, *b); }, false);
    // Both handles are looked up again, since the first object's handlers may have removed either
    // one.
    if (GameObject* b = hb.get())
        if (GameObject* a = ha.get()) for_each_behaviour(*b, [&](Behaviour& x) { hook(x, *a); }, false);
}

// ---------------------------------------------------------------- camera and pointer

GameObject* Engine::main_camera() const {
    GameObject* any = nullptr;
    for (auto& o : objects_) {
        if (o->destroying_ || !o->get<Camera>() || !o->active_in_hierarchy()) continue;
        if (o->tag_ == "MainCamera") return o.get();
        // Kept only as the fallback; the search goes on for a tagged camera further down.
        if (!any) any = o.get();
    }
    return any;
}

namespace {
struct View {
    // These values stand when there is no camera.
    Vec3 pos{0, 0, -10};
    double half_w = 5 * kDesignAspect, half_h = 5;
};
// The camera's view on a screen of w x h pixels (platform/engine/view.hpp).
View view_of(const GameObject* cam, double w, double h) {
    View v;
    float size = 5;
    // A given `cam` must carry a Camera, as its size is read without a test. main_camera() returns
    // only such objects, and raycast checks the one it is handed.
    const Camera* c = cam ? cam->get<Camera>() : nullptr;
    if (cam) {
        v.pos = cam->position();
        size = c->ortho_size;
    }
    ViewExtent e = view_extent(size, w, h);
    v.half_w = e.half_w;
    v.half_h = e.half_h;
    if (c && c->frame_weight > 0) {
        // Framing can change the centre as well as the extent, so all four values are taken back.
        ViewRect r = framed_view({v.pos.x, v.pos.y, v.half_w, v.half_h}, c->frame_min, c->frame_max, c->frame_weight);
        v.pos.x = float(r.x);
        v.pos.y = float(r.y);
        v.half_w = r.half_w;
        v.half_h = r.half_h;
    }
    return v;
}
}  // namespace

void Engine::set_screen_size(int w, int h) {
    // A zero or negative size is ignored, because the conversions below divide by width and
    // height.
    if (w > 0 && h > 0) {
        config_.screen_width = w;
        config_.screen_height = h;
    }
}

// Worked in double and rounded once, so that a world point taken to the
// screen and back comes out as it went in.
namespace {
// The screen's middle is the camera's position. At x = 1440 of 1920, 0.75 - 0.5 gives 0.25 of the
// full width, so with half_w = 8 the point lies 4 units right of the camera.
Vec2 view_to_world(const View& v, double w, double h, Vec2 s) {
    return {float(double(v.pos.x) + (double(s.x) / w - 0.5) * 2 * v.half_w),
            float(double(v.pos.y) + (double(s.y) / h - 0.5) * 2 * v.half_h)};
}
}  // namespace

Vec3 Engine::screen_to_world(Vec3 s) const {
    View v = view_of(main_camera(), config_.screen_width, config_.screen_height);
    Vec2 p = view_to_world(v, config_.screen_width, config_.screen_height, {s.x, s.y});
    // Depth is added to the camera's z: with the camera at -10, a depth of 10 gives world z = 0.
    // world_to_screen subtracts it again.
    return {p.x, p.y, v.pos.z + s.z};
}

Vec3 Engine::world_to_screen(Vec3 p) const {
    double w = config_.screen_width, h = config_.screen_height;
    View v = view_of(main_camera(), w, h);
    return {float(((double(p.x) - v.pos.x) / (2 * v.half_w) + 0.5) * w),
            float(((double(p.y) - v.pos.y) / (2 * v.half_h) + 0.5) * h), p.z - v.pos.z};
}

std::vector<RayHit> Engine::raycast(Vec2 screen, const GameObject* camera) const {
    // A given object without a Camera is passed over in favour of the main camera.
    const GameObject* cam = camera && camera->get<Camera>() ? camera : main_camera();
    View v = view_of(cam, config_.screen_width, config_.screen_height);
    return boxes_under(objects_, view_to_world(v, config_.screen_width, config_.screen_height, screen), v.pos.z);
}

// Looks at colliders only. route_pointer tries the UI buttons first, so a point over a button can
// still pick what lies beneath it.
GameObject* Engine::pick(Vec2 screen) const {
    Vec3 p = screen_to_world({screen.x, screen.y, 0});
    return pick_collider(objects_, {p.x, p.y});
}

void Engine::route_pointer(bool contacts_current) {
    Vec2 at = input_.pointer;
    if (input_.pointer_down) {
        Vec3 p = screen_to_world({at.x, at.y, 0});
        // A UI button takes the press even when it is not interactable, so nothing reaches a
        // collider beneath it.
        GameObject* ui = ui_button_at(objects_, {p.x, p.y});
        // A press on what cannot be used now is answered all the same: "not yet".
        if (ui) {
            ui_pressed_ = Handle<GameObject>(ui);
            if (!ui->get<UiButton>()->interactable) ui_sounds_.play(kNotYetSound);
        } else if (GameObject* hit = pick(at)) {
            pressed_ = Handle<GameObject>(hit);
            // Asked before the handlers run, as they may change or remove the object; the sound
            // must answer its state at the moment of the press.
            bool taken = takes_press(*hit);
            for_each_behaviour(*hit, [](Behaviour& b) { b.on_pointer_down(); });
            if (!taken) ui_sounds_.play(kNotYetSound);
        }
    } else if (input_.pointer_held) {
        // Sent in each frame the pointer stays held after the press, whether or not it moved.
        if (GameObject* o = pressed_.get()) for_each_behaviour(*o, [](Behaviour& b) { b.on_pointer_drag(); });
    }
    // Not an else of the press above: a press and release in the same frame are both handled.
    if (input_.pointer_up) {
        // A drop counts where the child saw it: a release in a frame without
        // a physics step first tests the contacts as they stand (enters and
        // leaves only, so stays stay one per physics step).
        if (pressed_ && !contacts_current) test_contacts(false);
        if (GameObject* o = pressed_.get()) for_each_behaviour(*o, [](Behaviour& b) { b.on_pointer_up(); });
        pressed_ = {};
        // A UI button acts on release, and only if the pointer is still over it. Whether it is
        // interactable and active is tested now, since that may have changed since the press.
        if (GameObject* u = ui_pressed_.get()) {
            const UiButton* btn = u->get<UiButton>();
            Vec3 p = screen_to_world({at.x, at.y, 0});
            if (btn && btn->interactable && u->active_in_hierarchy()) {
                if (ui_button_contains(*u, {p.x, p.y}) && !btn->op.empty()) {
                    // An empty target means the button's own object.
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
    // Worked out last, so that it reflects a release or an object lost during this call. A held
    // collider counts only while it takes presses.
    GameObject* held = pressed_.get();
    input_.pointer_holds = input_.pointer_held && (ui_pressed_.get() || (held && takes_press(*held)));
}

// ---------------------------------------------------------------- timed calls

void Engine::invoke_later(Behaviour& b, std::string op, float delay) { scheduler_.call_later(b, std::move(op), delay); }

void Engine::start_routine(Behaviour& b, Routine r) { scheduler_.start(b, std::move(r)); }

void Engine::stop_routines(Behaviour& b) { scheduler_.stop(b); }

// ---------------------------------------------------------------- animation

namespace {

// Keys must be in rising time; outside them the first or last value holds. Between a key of 0 at
// time 0 and one of 10 at time 2, t = 0.5 gives u = 0.25 and the value 2.5.
std::vector<float> sample(const Animator::Track& tr, float t) {
    if (tr.keys.empty()) return {};
    if (t <= tr.keys.front().time) return tr.keys.front().value;
    if (t >= tr.keys.back().time) return tr.keys.back().value;
    for (size_t i = 1; i < tr.keys.size(); ++i) {
        const auto& a = tr.keys[i - 1];
        const auto& b = tr.keys[i];
        if (t <= b.time) {
            // Two keys at the same time would divide by zero, so the later one is taken whole.
            float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
            std::vector<float> v(a.value.size());
            // The earlier key sets the number of components; one that the later key lacks keeps
            // its value.
            for (size_t k = 0; k < v.size(); ++k) v[k] = a.value[k] + (k < b.value.size() ? b.value[k] - a.value[k] : 0) * u;
            return v;
        }
    }
    return tr.keys.back().value;
}

// Returns an empty list for an unknown property, or for a colour where there is no Sprite.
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
    // Components missing from `v` keep the object's current value, so a track may drive x alone.
    auto at = [&](size_t i, float def) { return i < v.size() ? v[i] : def; };
    if (prop == "position") {
        Vec3 p = o.local_position();
        o.set_local_position({at(0, p.x), at(1, p.y), at(2, p.z)});
    } else if (prop == "scale") {
        Vec3 s = o.local_scale();
        o.set_local_scale({at(0, s.x), at(1, s.y), at(2, s.z)});
    } else if (prop == "rotation") {
        Vec3 e = o.local_euler();
        // A single number turns the object about z; it is not taken as x.
        if (v.size() == 1) o.set_local_euler({e.x, e.y, v[0]});
        else o.set_local_euler({at(0, e.x), at(1, e.y), at(2, e.z)});
    } else if (prop == "active") {
        // 0.5 and above is on. With no value at all the object is switched on.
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
            // Taken once, from the tracks of all states and not only the one being played, before
            // any of them has written anything. A target and property shared by several states is
            // stored once.
            if (!a->defaults_taken) {
                a->defaults_taken = true;
                for (auto& st : a->states)
                    for (auto& tr : st.tracks)
                        if (GameObject* t = track_target(o, tr.target)) {
                            bool seen = false;
                            for (auto& d : a->defaults) seen |= d.target == tr.target && d.property == tr.property;
                            if (!seen) a->defaults.push_back({tr.target, tr.property, read_property(*t, tr.property)});
                        }
            }
            a->state = int(i);
            a->time = 0;
            return;
        }
}

void Engine::rebind_animator(GameObject& o) {
    Animator* a = o.get<Animator>();
    if (!a) return;
    for (auto& d : a->defaults)
        if (GameObject* t = track_target(o, d.target)) write_property(*t, d.property, d.value);
    // -1 makes animate() pass this animator by until a state is played again. The stored defaults
    // are kept and not taken anew.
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
        // With a length of 1, time 0.9 and dt 0.2, the time goes to 1.1 and wraps to 0.1. A time
        // exactly at the length does not wrap yet, so an event placed at the very end falls due.
        if (st.loop && st.length > 0 && now > st.length) now = std::fmod(now, st.length);
        else if (!st.loop && now > st.length) now = st.length;
        a->time = now;
        for (auto& tr : st.tracks)
            if (GameObject* t = track_target(o, tr.target)) write_property(*t, tr.property, sample(tr, now));
        Handle<GameObject> self(&o);
        std::vector<Animator::Event> due;
        for (auto& ev : st.events) {
            // Events fall due in the span after `before` up to and including `now`, so none fires
            // twice at a frame's edge. After a wrap from 0.9 to 0.1 that means those later than
            // 0.9 and those up to 0.1.
            bool wrapped = now < before;
            bool hit = wrapped ? (ev.time > before || ev.time <= now) : (ev.time > before && ev.time <= now);
            // The span leaves out its own start, so an event at 0 would otherwise be missed when a
            // state begins.
            if (before == 0 && ev.time == 0) hit = true;
            // Copied before any is sent, because a handler may play another state or destroy the
            // object.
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
    // Made on first use. The returned reference stays valid as more are added, since a std::map
    // does not move its entries.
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
    contacts_.drop_destroyed([this](GameObject& survivor, GameObject& leaver) {
        for_each_behaviour(survivor, [&](Behaviour& x) { x.on_trigger_exit(leaver); }, false);
    });
    // Behaviours first: hooks run while their objects still exist.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        for (size_t k = 0; k < o.behaviours_.size(); ++k) {
            Behaviour& b = *o.behaviours_[k];
            if (!(b.destroying_ || o.destroying_)) continue;
            // on_disable comes before on_destroy, and only if on_enable was delivered. A behaviour
            // that never had its awake gets neither.
            if (b.enabled_notified_) {
                b.enabled_notified_ = false;
                guarded([&] { b.on_disable(); });
            }
            if (b.awoken_) guarded([&] { b.on_destroy(); });
        }
    }
    for (auto& o : objects_) {
        auto& bs = o->behaviours_;
        if (o->destroying_) bs.clear();
        else bs.erase(std::remove_if(bs.begin(), bs.end(), [](auto& b) { return b->destroying_; }), bs.end());
    }
    remove_objects([](const GameObject& o) { return o.destroying_; });
}

void Engine::end_of_frame() {
    end_of_frame_destroy();
    if (!pending_scene_.empty()) {
        std::string name;
        // Emptied before the load, so that a scene requested by an awake or a listener during it
        // stays pending for the next frame.
        name.swap(pending_scene_);
        // False after a failed load: the old scene is still running and has no starts to bring
        // forward.
        fresh_scene_ = load_from(config_.data_dir, name);
    }
    input_.end_frame();
}

}  // namespace sc

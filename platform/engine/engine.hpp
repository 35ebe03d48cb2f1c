#pragma once
// The engine: the loaded scene and its objects, the frame loop, time,
// physics contacts, pointer routing, timed calls, both tweening libraries,
// and the services (log, settings, random numbers, ads, links). Contacts
// (contacts.hpp), what the pointer is over (pointer_pick.hpp) and timed
// calls (scheduler.hpp) are units of their own; the engine runs them in
// its frame.
//
// One frame, `step(dt)`, in this order:
//   1. time advances by dt (game and real time);
//   2. behaviours not yet started start (creation order);
//   3. physics steps due (fixed step, default 50 a second): trigger enter,
//      stay and exit, by comparing this step's overlaps with the last's;
//   4. pointer: the engine's UI buttons, then press / drag / release on
//      colliders (a press goes to the topmost collider under the pointer:
//      highest sorting order, then nearest the camera); a press that
//      nothing takes now asks for the "not yet" sound; a release in a frame
//      without a physics step first tests contacts as they stand (enter and
//      exit, no stay), so a drop counts where it was let go;
//   5. update of every enabled behaviour of every active object (one added
//      during this frame waits for the next: its start, then its update);
//   6. delayed calls and routines whose time has come;
//   7. the first tweening library, then the second;
//   8. sprite animations, animators, audio and particle timing;
//   9. end of frame: destroyed behaviours and objects go; a requested scene
//      loads; the input's one-frame flags clear.
// A frame that draws the scene loaded at the end of the last one asks for
// its starts first (settle_scene), so that no picture shows the scene
// before its start has set it up; the next step then starts nothing, its
// step 2 having been done ahead.
// While an overlay is up (platform/engine/overlay.hpp: the grown-ups' gate), the
// frame is its alone: it gets the input, and none of the above happens, so
// the game holds still behind it.
// Every call into game code is guarded: a ScriptError is written to the
// debug log and that handler stops; the frame goes on.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/ads.hpp"
#include "platform/engine/contacts.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/input.hpp"
#include "platform/engine/arg_tween.hpp"
#include "platform/base/log.hpp"
#include "platform/engine/overlay.hpp"
#include "platform/engine/pointer_pick.hpp"
#include "platform/base/random.hpp"
#include "platform/engine/registry.hpp"
#include "platform/engine/scheduler.hpp"
#include "platform/engine/sound_channels.hpp"
#include "platform/base/settings.hpp"
#include "platform/engine/tween.hpp"
#include "platform/engine/ui_sounds.hpp"

namespace sc {

struct EngineConfig {
    std::string data_dir = "data";   // scene files in DATA_DIR/scenes
    float physics_step = 1.0f / 50;
    int screen_width = 1920;
    int screen_height = 1080;
    uint64_t seed = 1;
    SoundChannels sound_channels;    // which clip is music or a voice, and what mutes each
};

struct Time {
    float delta = 0;         // this frame, game seconds
    float time = 0;          // game seconds since the start
    float real_time = 0;     // real seconds since the start (the fixed clock headless)
    float real_delta = 0;
    uint64_t frame = 0;
    float fixed_delta = 1.0f / 50;
};

class Engine {
public:
    Engine(EngineConfig config, Log& log, Settings& settings, const Registry& registry);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine whose frame is running (the last one constructed and still
    // alive): for class-level game state that has no object to ask.
    static Engine* current();

    // --- Scenes ---
    // Asks for a scene; it loads at the end of the frame.
    void load_scene(const std::string& name);
    // Loads at once. On failure writes the error to the debug log, keeps the
    // current scene and returns false.
    bool load_scene_now(const std::string& name);
    // The same from another data folder (test fixtures).
    bool load_scene_now_from(const std::string& data_dir, const std::string& name);
    const std::string& scene_name() const { return scene_name_; }
    // Game seconds since the loaded scene loaded.
    float scene_age() const { return float(clock_ - scene_loaded_at_); }
    const std::string& requested_scene() const { return requested_scene_; }
    const std::string& last_load_error() const { return last_load_error_; }
    std::string scene_path(const std::string& name) const;
    // Called after each scene has loaded, with its name.
    int on_scene_loaded(std::function<void(const std::string&)> fn) {
        scene_listeners_.emplace_back(++next_listener_, std::move(fn));
        return next_listener_;
    }
    void remove_scene_listener(int id) {
        std::erase_if(scene_listeners_, [id](auto& l) { return l.first == id; });
    }

    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // --- Objects ---
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    // By name: an active one first, else an inactive one; nullptr if none.
    // An object destroyed this frame is still found until the frame ends,
    // after any live object of that name.
    GameObject* find(std::string_view name) const;
    // The first active object with that tag (live ones before ones destroyed this frame).
    GameObject* find_with_tag(std::string_view tag) const;
    // Every live object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // --- Frame ---
    void step(float dt);
    // Before drawing: a scene loaded at the end of the last frame has its
    // behaviours started now rather than at the next step's beginning. They
    // run as they would have there: their waits count from that step's
    // clock, what they add starts a frame later, and the order of starts and
    // of what they write is the same; only the clock they read themselves is
    // still the loading frame's. Nothing to do otherwise.
    void settle_scene();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Tweener& tweens() { return tweens_; }
    ArgTweener& arg_tweens() { return arg_tweens_; }
    Log& log() { return log_; }
    // The engine's own sounds (platform/engine/ui_sounds.hpp): "not yet" for a press
    // that nothing takes, "return home" for an item let go.
    UiSounds& ui_sounds() { return ui_sounds_; }
    const UiSounds& ui_sounds() const { return ui_sounds_; }
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    // --- Overlays (platform/engine/overlay.hpp) ---
    // Not owned; the first one up takes the frame.
    void add_overlay(Overlay* overlay);
    void remove_overlay(Overlay* overlay);
    Overlay* overlay_up() const;
    const std::vector<Overlay*>& overlays() const { return overlays_; }
    Random& random() { return random_; }
    const EngineConfig& config() const { return config_; }
    const SoundChannels& sound_channels() const { return config_.sound_channels; }
    AdServices& ads() { return ads_; }

    ScreenOrientation orientation() const { return orientation_; }
    void set_orientation(ScreenOrientation o) { orientation_ = o; }
    int screen_width() const { return config_.screen_width; }
    int screen_height() const { return config_.screen_height; }
    void set_screen_size(int w, int h);

    // --- Camera ---
    // The object tagged "MainCamera" with a camera, else the first with a camera.
    GameObject* main_camera() const;
    // Screen pixels (origin bottom left, z = depth from the camera) to world
    // units, and back. The view fills the screen as platform/engine/view.hpp tells;
    // without a camera it is that of a camera of size 5 at (0, 0, -10).
    Vec3 screen_to_world(Vec3 screen) const;
    Vec3 world_to_screen(Vec3 world) const;
    // The camera's ray through a screen point against the 3D box colliders,
    // nearest first (distance from the camera along the ray).
    std::vector<RayHit> raycast(Vec2 screen, const GameObject* camera = nullptr) const;
    // The object that would receive a pointer press at a screen point.
    GameObject* pick(Vec2 screen) const;

    // --- Animators ---
    // Plays a state of the object's animator from its start (no-op for an unknown state).
    void play_animator(GameObject& o, const std::string& state);
    // Puts everything the animator animates back to its values before it first played.
    void rebind_animator(GameObject& o);

    // --- Shared materials ---
    Material& material(const std::string& name);

    // --- Timed calls ---
    // `op` of `b` after `delay` seconds of game time.
    void invoke_later(Behaviour& b, std::string op, float delay);
    void start_routine(Behaviour& b, Routine r);
    void stop_routines(Behaviour& b);

    // Runs fn, logging a ScriptError instead of letting it escape.
    void guarded(const std::function<void()>& fn);
    void report(const std::string& error);

    // For dump and tests: the object currently pressed by the pointer.
    GameObject* pressed_object() const { return pressed_.get(); }
    // The trigger contacts as of the last test.
    const Contacts& contacts() const { return contacts_; }

private:
    friend class GameObject;
    friend class Behaviour;

    void behaviour_attached(Behaviour& b);
    void wake(GameObject& o);
    void wake_behaviour(Behaviour& b);
    void ensure_started(Behaviour& b);
    void start_pending();
    void activation_changed(GameObject& o);
    void behaviour_enabled_changed(Behaviour& b);
    void physics_step();
    void test_contacts(bool with_stays);
    void route_pointer(bool contacts_current);
    void update_behaviours();
    void animate(float dt);
    void end_of_frame();
    void end_of_frame_destroy();
    // Takes the objects that `gone` picks out of objects_, of the name index
    // and of their surviving parents' children, keeping every order.
    template <class Gone> void remove_objects(Gone gone);
    void renamed(GameObject& o, const std::string& old_name);
    void unload_scene();
    template <class Fn> void for_each_behaviour(GameObject& o, Fn fn, bool only_enabled = true, bool skip_new = false);

    EngineConfig config_;
    Log& log_;
    Settings& settings_;
    UiSounds ui_sounds_;
    const Registry& registry_;
    Random random_;
    Time time_;
    Input input_;
    std::vector<Overlay*> overlays_;
    Tweener tweens_;
    ArgTweener arg_tweens_;
    AdServices ads_;
    ScreenOrientation orientation_ = ScreenOrientation::Unknown;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Every object of objects_ by name, each list in the order of objects_
    // (creation order), so that find() looks only at objects of that name.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> by_name_;
    uint64_t next_id_ = 1;
    std::string scene_name_;
    std::string requested_scene_;
    std::string pending_scene_;
    std::string last_load_error_;
    bool quit_requested_ = false;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> scene_listeners_;
    int next_listener_ = 0;
    std::vector<Handle<Behaviour>> unstarted_;
    bool fresh_scene_ = false;      // loaded at the end of the last frame, not started yet
    bool starting_ahead_ = false;   // settle_scene is running: it stands for the next step
    bool started_ahead_ = false;    // the next step's starts have been done
    bool destroy_pending_ = false;

    float physics_accum_ = 0;
    Contacts contacts_;

    Handle<GameObject> pressed_;
    Handle<GameObject> ui_pressed_;

    std::map<std::string, Material> materials_;

    double clock_ = 0;        // game seconds, accumulated in double
    double scene_loaded_at_ = 0;
    double real_clock_ = 0;
    uint64_t loading_generation_ = 0;  // while a scene loads, find() sees only its objects
    uint64_t generation_ = 0;
    Scheduler scheduler_;
    void notify_contact(const Handle<GameObject>& a, const Handle<GameObject>& b, TriggerEvent e);
    bool load_from(const std::string& data_dir, const std::string& name);
    void discard_generation(uint64_t gen);
};

}  // namespace sc

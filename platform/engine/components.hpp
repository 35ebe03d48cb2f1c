#pragma once
// The engine's built-in components. An object has at most one of each kind;
// GameObject owns them. Output (pixels, sound) belongs to a backend: here
// they carry their state and timing only, so that headless runs behave the
// same as a window.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.hpp"

namespace sc {

class GameObject;

// A sprite of the sprite toolkit. The colour is stored unclamped.
struct Sprite {
    bool enabled = true;          // a disabled sprite draws nothing and has empty bounds
    std::string image;            // texture name (assets), empty = a plain quad
    Vec2 size{1, 1};              // world units at scale 1
    Color color{1, 1, 1, 1};
    int order = 0;                // sorting order: higher is drawn in front
    std::string material;         // shared material name, empty = none
    // Clipped sprite: the visible part, in the sprite's own 0..1 space.
    bool clipped = false;
    Rect clip{0, 0, 1, 1};
    // Tiled sprite: the texture repeats to fill `size`.
    bool tiled = false;
    Vec2 tile{1, 1};              // size of one tile in world units
    // Sliced sprite (nine-slice): the image is `slice_image` world units and
    // its borders `border` (left, bottom, right, top) keep that size on the
    // sprite; the edges between them stretch along, the middle both ways. A
    // sprite narrower than its two borders shrinks them alike.
    bool sliced = false;
    Vec2 slice_image{1, 1};
    float border[4] = {0, 0, 0, 0};
    // Sprite collection: the sprite names this sprite can show.
    std::vector<std::string> collection;
    int sprite_id = -1;           // index into `collection`, -1 = `image`

    // Index of `name` in the collection, -1 when absent or empty.
    int find_sprite(const std::string& name) const;
    void set_sprite(int id) { if (id >= -1 && id < int(collection.size())) sprite_id = id; }
    // Name of the image currently shown.
    const std::string& current_image() const;
};

// Named clips of frames; `play()` plays the default (first) clip.
struct SpriteAnimation {
    struct Clip {
        std::string name;
        std::vector<std::string> frames;
        float fps = 10;
        bool loop = true;
    };
    std::vector<Clip> clips;
    int clip = -1;        // playing clip, -1 = none
    float time = 0;       // seconds into the clip
    bool playing = false;

    void play(const std::string& name = {});
    void stop() { playing = false; }
    void advance(float dt);
    // Frame image now shown, empty when not playing.
    std::string current_frame() const;
};

enum class ColliderKind { Box2D, Box3D };

struct Collider {
    ColliderKind kind = ColliderKind::Box2D;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 0};
    bool enabled = true;
    bool trigger = false;
    // Presses here are taken by the scene script's own tests of the pointer,
    // not by a behaviour of the object ("scene_press" in scene data).
    bool scene_press = false;
};

struct AudioSource {
    std::string clip;
    float length = 1.0f;   // seconds; the backend may fill it from the decoded clip
    bool loop = false;
    float volume = 1.0f;
    bool play_on_awake = false;
    bool playing = false;
    float time = 0;        // seconds since play()
    unsigned plays = 0;    // times play() was called (a backend's cue to start a voice)

    void play() { playing = true; time = 0; ++plays; }
    void stop() { playing = false; }
    void advance(float dt) {
        if (!playing) return;
        time += dt;
        if (!loop && time >= length) playing = false;
    }
};

struct ParticleSystem {
    std::string effect;    // look of the particles, for the renderer
    float duration = 1.0f; // emission time of one run
    float lifetime = 1.0f; // how long a particle lives after it is emitted
    bool loop = false;
    bool play_on_awake = false;
    bool playing = false;
    float time = 0;
    int order = 0;         // sorting order of its renderer
    std::string sound;     // clip heard while it plays (looped with it); empty = none
    unsigned plays = 0;
    std::optional<Vec3> place;   // where this run plays, world; unset = at its object

    void play() { playing = true; time = 0; ++plays; place.reset(); }
    // A run at a place of its own (a cheer where the player just acted).
    void play_at(Vec3 where) { play(); place = where; }
    void stop() { playing = false; }
    void advance(float dt) {
        if (!playing) return;
        time += dt;
        if (!loop && time >= duration + lifetime) playing = false;
    }
};

// States by name; each animates properties of the object or of a child found
// by name, and may call a named operation at a given time (an animation event).
struct Animator {
    struct Key { float time; std::vector<float> value; };
    struct Track {
        std::string target;    // child name, empty = the animator's own object
        std::string property;  // "position", "scale", "rotation", "color", "active"
        std::vector<Key> keys;
    };
    struct Event { float time; std::string op; std::optional<int> arg; };
    struct State {
        std::string name;
        float length = 1;
        bool loop = false;
        std::vector<Track> tracks;
        std::vector<Event> events;
    };

    std::vector<State> states;
    bool enabled = true;
    int state = -1;        // playing state, -1 = none
    float time = 0;

    // Values of every animated property before the first play, restored by a rebind.
    struct Default { std::string target, property; std::vector<float> value; };
    std::vector<Default> defaults;
    bool defaults_taken = false;

    const State* find(const std::string& name) const;
    std::string state_name() const { return state >= 0 ? states[size_t(state)].name : std::string{}; }
};

struct Camera {
    float ortho_size = 5;  // half the view height in world units
    Color background{0.55f, 0.8f, 0.95f, 1};
    // A world box (x, y) the view shows whole by `frame_weight` of the way
    // (0: the camera's own view; platform/engine/view.hpp framed_view). Drawing and
    // pointing both follow it; the camera's place and size stay as they are.
    Vec2 frame_min{}, frame_max{};
    float frame_weight = 0;
};

// The engine's own UI button: clicked by a press and release inside its rect.
struct UiButton {
    Vec2 size{1, 1};       // hit area in world units, centred on the object
    bool interactable = true;
    std::string target;    // object whose behaviours receive `op`
    std::string op;
    bool pressed = false;  // a press started on it and has not ended
};

struct Text {
    std::string text;
    float size = 0.5f;     // line height in world units
    Color color{0, 0, 0, 1};
    int order = 0;
    float width = 0;       // wrap width in world units, 0 = no wrapping
};

// A shared material: every sprite naming it sees the same texture offset.
struct Material {
    std::string name;
    Vec2 texture_offset{0, 0};
};

}  // namespace sc

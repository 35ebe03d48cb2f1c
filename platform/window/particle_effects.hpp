#pragma once
// Procedural particles for the particle systems of the scene data: pours of
// cement dust, water, stones and concrete, a spray, the cheer bursts of the
// success cue ("pr1" .. "pr10") and a plain puff for anything else. The
// look comes from the system's `effect` name, else from the object's name.
//
// Every particle is a pure function of (seed, index, time): the same system
// at the same time always draws the same, which keeps captures repeatable.
// A run played at a place (ParticleSystem::place) bursts there.
// The tracker remembers when a system was stopped, so particles already in
// the air finish their flight instead of vanishing.

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/base/math.hpp"

namespace sc {

class GameObject;

enum class ParticleLook { Dust, Water, Stones, Concrete, Spray, Cheer, Puff };

// By keywords of the effect name ("cement", "dust", "water", "stone",
// "concrete", "spray", "cheer", "confetti" ...), then of the object name;
// an object named "pr1" .. "pr10" cheers.
ParticleLook particle_look(const std::string& effect, const std::string& object_name);

struct EmitterState {
    float time = 0;                                          // seconds since play()
    float emit_end = std::numeric_limits<float>::infinity(); // no particle is born after this
    float duration = 1;
    float lifetime = 1;
    bool loop = false;
    uint64_t seed = 0;
    Vec2 origin;         // world position of the emitter
    float angle = 0;     // emitter z angle, degrees (the spray's direction)
    float spread = 1;    // a cheer's reach and number (its particles' sizes go as its square)
};

// A cheer played at a place of its own is praise for what was just done
// there: it bursts wider, with more and bigger pieces, to be seen across
// the screen (some 8 units at its widest).
inline constexpr float kPraiseSpread = 1.35f;

struct Particle {
    Vec2 position;       // world centre
    Vec2 half;           // world half size
    float angle = 0;     // degrees
    Color color;
    float corner = 1;    // as QuadStyle::corner
    float soft = 0;      // soft edge as a fraction of the shorter half size
};

// Appends the particles alive at `s.time`.
void emit_particles(ParticleLook look, const EmitterState& s, std::vector<Particle>& out);

class ParticleTracker {
public:
    // What to draw of this system now (nullopt: nothing); `game_time` is
    // the engine's game clock, which keeps stopped particles moving.
    std::optional<EmitterState> state(const GameObject& o, const ParticleSystem& ps, float game_time);
    // Forgets systems not asked about since the last sweep.
    void sweep();
    size_t tracked() const { return entries_.size(); }

private:
    struct Entry {
        unsigned plays = 0;
        bool was_playing = false;
        bool stopped = false;
        float stop_time = 0;   // system time when it stopped
        float stop_game = 0;   // game time then
        bool seen = false;
    };
    std::map<uint64_t, Entry> entries_;
};

}  // namespace sc

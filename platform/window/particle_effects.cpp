/*
 * Computes the particles of a system from its state alone, with no particle list kept between
 * frames. particle_look() picks a look from names, ParticleTracker::state() turns a live or just
 * stopped system into an EmitterState, and emit_particles() works out which births can still be
 * visible and has place() build each one. Random values come from a hash of seed and particle
 * index, so a particle keeps its traits from frame to frame. Call sweep() after the state() calls
 * of a frame, since it drops entries not asked for since the previous sweep.
 */
#include "platform/window/particle_effects.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/engine/game_object.hpp"

namespace sc {

namespace {

// The SplitMix64 step: inputs that differ by one bit come out unrelated.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Independent uniform numbers for one particle.
class Dice {
public:
    // The index is hashed before the xor; otherwise seed 1 with index 2 and seed 2 with index 1
    // would share a sequence.
    Dice(uint64_t seed, uint64_t index) : state_(mix(seed ^ mix(index))) {}
    float unit() {
        state_ = mix(state_);
        // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
        return float(state_ >> 40) / float(1ull << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    uint64_t state_;
};

std::string lower(const std::string& s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool is_cheer_name(const std::string& name) {
    if (name.size() < 3 || name.size() > 4 || name.compare(0, 2, "pr") != 0) return false;
    std::string n = name.substr(2);
    // Digits are checked before stoi, which would throw on other text. "pr10" passes; "pr0",
    // "pr01" and "pr11" do not.
    if (!std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }) || n[0] == '0') return false;
    int v = std::stoi(n);
    return v >= 1 && v <= 10;
}

std::optional<ParticleLook> look_by_words(const std::string& text) {
    std::string t = lower(text);
    auto has = [&](const char* w) { return t.find(w) != std::string::npos; };
    // Words match anywhere in the text and the first hit wins, so the order matters: "cement
    // truck" is Concrete because "truck" is tested before "cement".
    if (has("cheer") || has("confetti") || has("star") || has("celebrat") || has("burst")) return ParticleLook::Cheer;
    if (has("spray")) return ParticleLook::Spray;
    if (has("concrete") || has("truck")) return ParticleLook::Concrete;
    if (has("cement") || has("dust") || has("sand")) return ParticleLook::Dust;
    if (has("water") || has("drop")) return ParticleLook::Water;
    if (has("stone") || has("gravel") || has("rock")) return ParticleLook::Stones;
    return std::nullopt;
}

Vec2 rotated(Vec2 v, float degrees) {
    float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// spec_for() fills this by position, so a field added or moved here must be matched in each of its
// rows.
struct Spec {
    float rate;          // particles a second (stream) or per burst (cheer)
    float life_lo;       // fraction of the system's lifetime
    float spawn_w;       // emitter width, world units
    Vec2 vel_lo, vel_hi; // initial velocity, world units a second
    float gravity;       // world units a second squared (negative is down)
    float size_lo, size_hi;
    float grow;          // size factor at the end of life
    float aspect;        // height / width
    float corner, soft;
    float spin;          // degrees a second, random sign
};

Spec spec_for(ParticleLook look) {
    switch (look) {
    case ParticleLook::Dust: return {30, 0.6f, 0.3f, {-0.6f, -1.5f}, {0.6f, -0.5f}, -0.5f, 0.08f, 0.14f, 3.0f, 1, 1, 1, 0};
    case ParticleLook::Water: return {70, 0.7f, 0.2f, {-0.3f, -2.5f}, {0.3f, -1.5f}, -9.0f, 0.03f, 0.05f, 1.0f, 1.6f, 1, 0.3f, 0};
    case ParticleLook::Stones: return {20, 0.8f, 0.3f, {-0.5f, -2.0f}, {0.5f, -1.0f}, -9.0f, 0.04f, 0.08f, 1.0f, 0.85f, 0.45f, 0, 180};
    case ParticleLook::Concrete: return {35, 0.7f, 0.3f, {-0.4f, -2.0f}, {0.4f, -1.0f}, -7.0f, 0.07f, 0.13f, 1.2f, 0.8f, 0.8f, 0.2f, 60};
    case ParticleLook::Spray: return {90, 0.5f, 0.05f, {3.0f, -0.2f}, {5.0f, 0.2f}, -1.5f, 0.025f, 0.06f, 2.5f, 1, 1, 0.8f, 0};
    // Cheer reads just the x parts of the velocities, as a speed range; place() picks the
    // direction.
    case ParticleLook::Cheer: return {48, 0.7f, 0.1f, {2.5f, 0}, {6.0f, 0}, -5.0f, 0.06f, 0.11f, 1.0f, 0.55f, 0.2f, 0, 360};
    case ParticleLook::Puff: break;
    }
    return {20, 0.6f, 0.2f, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0, 0.05f, 0.1f, 2.0f, 1, 1, 1, 0};
}

Color color_for(ParticleLook look, Dice& d) {
    static constexpr std::array<Color, 6> kCheer{{{0.95f, 0.26f, 0.21f, 1},
                                                  {1.0f, 0.80f, 0.10f, 1},
                                                  {0.30f, 0.75f, 0.30f, 1},
                                                  {0.20f, 0.55f, 0.95f, 1},
                                                  {0.95f, 0.45f, 0.75f, 1},
                                                  {1.0f, 0.55f, 0.10f, 1}}};
    float shade = d.range(-0.06f, 0.06f);
    switch (look) {
    case ParticleLook::Dust: return {0.78f + shade, 0.74f + shade, 0.68f + shade, 0.55f};
    case ParticleLook::Water: return {0.35f + shade, 0.62f + shade, 0.95f, 0.85f};
    case ParticleLook::Stones: {
        float g = d.range(0.40f, 0.62f);
        return {g + 0.05f, g, g - 0.06f, 1};
    }
    case ParticleLook::Concrete: return {0.58f + shade, 0.58f + shade, 0.56f + shade, 0.95f};
    case ParticleLook::Spray: return {0.92f, 0.92f + shade, 0.94f, 0.55f};
    // unit() stays below 1, so the index runs from 0 to 5.
    case ParticleLook::Cheer: return kCheer[size_t(d.unit() * 5.999f)];
    case ParticleLook::Puff: break;
    }
    return {1, 1, 1, 0.7f};
}

// One particle born at `born` (system time), index `i`; nothing if it is not alive at `s.time`.
void place(ParticleLook look, const Spec& sp, const EmitterState& s, uint64_t i, float born, std::vector<Particle>& out) {
    // The draws below form one sequence per particle: adding or moving one changes the values of
    // those after it.
    Dice d(s.seed, i);
    // Life is at most the system's lifetime, apart from the 0.05 floor that keeps the division for
    // k valid. Dust with a lifetime of 2 lives 1.2 to 2 seconds.
    float life = std::max(0.05f, s.lifetime * d.range(sp.life_lo, 1.0f));
    float age = s.time - born;
    if (age < 0 || age >= life) return;
    float k = age / life;

    Vec2 spawn{d.range(-0.5f, 0.5f) * sp.spawn_w, 0};
    Vec2 vel;
    if (look == ParticleLook::Cheer) {
        float dir = d.range(0, 360), speed = d.range(sp.vel_lo.x, sp.vel_hi.x) * s.spread;
        vel = rotated({speed, 0}, dir);
    } else {
        vel = {d.range(sp.vel_lo.x, sp.vel_hi.x), d.range(sp.vel_lo.y, sp.vel_hi.y)};
        if (look == ParticleLook::Spray) {
            vel = rotated(vel, s.angle + d.range(-12, 12));
            // Turns the emitter's width across the jet: at angle 0 the spray flies along x and its
            // births spread along y.
            spawn = rotated({0, spawn.x}, s.angle);
        }
    }
    // A little drag so bursts slow down rather than flying off screen.
    float drag = look == ParticleLook::Cheer ? 1.6f : 0.4f;
    // The integral of exp(-drag * t) up to age, which never passes 1 / drag: a cheer piece at
    // speed 6 covers at most 3.75 units, gravity aside.
    float travel = (1 - std::exp(-drag * age)) / drag;
    Particle p;
    p.position = {s.origin.x + spawn.x + vel.x * travel, s.origin.y + spawn.y + vel.y * travel + 0.5f * sp.gravity * age * age};
    // Grows linearly over the life: dust, with grow 3, is twice its first size at half life.
    float size = d.range(sp.size_lo, sp.size_hi) * (1 + (sp.grow - 1) * k);
    if (look == ParticleLook::Cheer) size *= s.spread * s.spread;
    p.half = {size, size * sp.aspect};
    p.angle = d.range(0, 360) + (d.unit() < 0.5f ? -1 : 1) * sp.spin * age;
    if (look == ParticleLook::Water) p.angle = 0;
    p.color = color_for(look, d);
    p.corner = sp.corner;
    if (look == ParticleLook::Cheer && d.unit() < 0.4f) {   // some round sparkles among the confetti
        p.half = {size * 0.8f, size * 0.8f};
        p.corner = 1;
    }
    p.soft = sp.soft;
    // Full until 70% of the life, then down to 0 at its end: k of 0.85 gives 0.5.
    float fade = k < 0.7f ? 1.0f : 1.0f - (k - 0.7f) / 0.3f;
    float fade_in = std::min(1.0f, age / 0.05f);
    p.color.a *= fade * fade_in;
    // At age 0 fade_in is 0, so a particle is first added a moment after its birth.
    if (p.color.a > 0) out.push_back(p);
}

}  // namespace

ParticleLook particle_look(const std::string& effect, const std::string& object_name) {
    // The effect name outranks the object's: effect "water" on an object "pr3" gives Water.
    if (auto l = look_by_words(effect)) return *l;
    if (is_cheer_name(object_name)) return ParticleLook::Cheer;
    if (auto l = look_by_words(object_name)) return *l;
    return ParticleLook::Puff;
}

void emit_particles(ParticleLook look, const EmitterState& s, std::vector<Particle>& out) {
    if (s.time < 0 || s.lifetime <= 0) return;
    const Spec sp = spec_for(look);
    // Births end at emit_end while time runs on, which lets a stopped system's particles finish.
    float last_birth = std::min(s.time, s.emit_end);
    if (last_birth < 0) return;

    if (look == ParticleLook::Cheer) {
        // One burst at the start, another each duration while looping.
        float period = std::max(s.duration, 0.2f);
        int last = s.loop ? int(last_birth / period) : 0;
        // With period 1, lifetime 1.5 and time 3.2, a looping cheer visits bursts 1 to 3; place()
        // drops burst 1, already 2.2 seconds old.
        int first = std::max(0, int((s.time - s.lifetime) / period));
        const int count = int(sp.rate * s.spread);
        // Steps of 1000 keep the bursts' indexes apart as long as count stays below that; it is 48
        // at spread 1 and 64 at kPraiseSpread.
        for (int burst = first; burst <= last; ++burst)
            for (int n = 0; n < count; ++n)
                place(look, sp, s, uint64_t(burst) * 1000u + uint64_t(n), float(burst) * period, out);
        return;
    }
    // A stream: particle i is born at i / rate; only those that can still be alive are visited.
    constexpr long kMaxAlive = 2000;
    // Dust at 30 a second with lifetime 2 and time 10 visits particles 240 to 300.
    long first = std::max(0L, long(std::floor((s.time - s.lifetime) * sp.rate)));
    long last = long(std::floor(last_birth * sp.rate));
    // At very high counts the oldest particles are left out, not the newest.
    first = std::max(first, last - kMaxAlive);
    for (long i = first; i <= last; ++i) place(look, sp, s, uint64_t(i), float(i) / sp.rate, out);
}

std::optional<EmitterState> ParticleTracker::state(const GameObject& o, const ParticleSystem& ps, float game_time) {
    Entry& e = entries_[o.id()];
    e.seen = true;
    // A changed play count means a new run, so the old stop is forgotten. The last value sets
    // seen, without which the next sweep() would drop the entry.
    if (e.plays != ps.plays) e = Entry{ps.plays, false, false, 0, 0, true};

    EmitterState s;
    s.duration = ps.duration;
    s.lifetime = ps.lifetime;
    s.loop = ps.loop;
    // Including plays makes a replay scatter differently, while one run keeps its pattern.
    s.seed = mix(o.id() * 0x100000001B3ull + ps.plays);
    Vec3 p = ps.place ? *ps.place : o.position();
    s.origin = {p.x, p.y};
    if (ps.place) s.spread = kPraiseSpread;
    s.angle = o.euler().z;
    float natural_end = ps.loop ? std::numeric_limits<float>::infinity() : ps.duration;

    if (ps.playing) {
        e.was_playing = true;
        e.stopped = false;
        s.time = ps.time;
        s.emit_end = natural_end;
        return s;
    }
    // A system not seen playing in this run has nothing in the air to finish.
    if (!e.was_playing) return std::nullopt;
    if (!e.stopped) {
        e.stopped = true;
        e.stop_time = ps.time;
        e.stop_game = game_time;
    }
    // Stopped at system time 2 and game time 10, it is at 2.5 when the game clock reads 10.5. A
    // clock that went back counts as no time passed.
    s.time = e.stop_time + std::max(0.0f, game_time - e.stop_game);
    // A one-shot of duration 1 stopped at 2 had its last birth at 1, so the earlier time counts.
    s.emit_end = std::min(e.stop_time, natural_end);
    if (s.time > s.emit_end + ps.lifetime) {
        e.was_playing = false;
        return std::nullopt;
    }
    return s;
}

// Clears seen on the entries it keeps, so a second sweep with no state() call between would empty
// the map.
void ParticleTracker::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.seen) it = entries_.erase(it);
        else { it->second.seen = false; ++it; }
    }
}

}  // namespace sc

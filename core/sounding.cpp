/*
 * Plays one numbered set of voice, sound and particles per call. The free functions look up the
 * behaviour on "particles" at each call, and both variants end in cheer(), which steps the counter
 * kept in GameManager.
 */
#include "core/sounding.hpp"

#include <string>

#include "core/game_manager.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr int kCues = 10;
}

const Operations& sounding::operations() const {
    static const Operations ops = Operations{}.add("all_sound", &sounding::all_sound);
    return ops;
}

void sounding::all_sound() { cheer(nullptr); }

void sounding::all_sound_at(Vec3 where) { cheer(&where); }

void sounding::cheer(const Vec3* where) {
    GameManager& gm = GameManager::Instance();
    // Stepping comes before use: 0 gives set 1, and 10 becomes 11, which wraps to 1.
    if (++gm.snd > kCues) gm.snd = 1;
    const std::string n = std::to_string(gm.snd);
    find("greet" + n).audio().play();
    find("task" + n).audio().play();
    ParticleSystem& burst = find("pr" + n).particles();
    if (where) burst.play_at(*where);
    else burst.play();
}

namespace {
sounding& cue_of(const Behaviour& from) {
    GameObject& particles = from.find("particles");
    auto* cue = particles.get_behaviour<sounding>();
    // A missing behaviour ends the call here, so callers never handle null.
    if (!cue) throw ScriptError("object \"particles\" has no sounding");
    return *cue;
}
}  // namespace

void play_cue(const Behaviour& from) { cue_of(from).all_sound(); }

void play_cue(const Behaviour& from, Vec3 where) { cue_of(from).all_sound_at(where); }

}  // namespace sc

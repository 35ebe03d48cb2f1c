/*
 * Picks the next numbered cue set and plays its three parts. The counter lives in GameManager
 * rather than here, so the component itself keeps no state; play_cue() is the way in for other
 * behaviours.
 */
#include "core/sounding.hpp"

#include <string>

#include "core/game_manager.hpp"
#include "platform/game_object.hpp"

namespace sc {

namespace {
constexpr int kCues = 10;
}

const Operations& sounding::operations() const {
    static const Operations ops = Operations{}.add("all_sound", &sounding::all_sound);
    return ops;
}

void sounding::all_sound() {
    GameManager& gm = GameManager::Instance();
    // Incremented before the test: 9 gives 10, while 10 gives 11 and wraps to 1.
    if (++gm.snd > kCues) gm.snd = 1;
    const std::string n = std::to_string(gm.snd);
    find("greet" + n).audio().play();
    find("task" + n).audio().play();
    find("pr" + n).particles().play();
}

void play_cue(const Behaviour& from) {
    GameObject& particles = from.find("particles");
    auto* cue = particles.get_behaviour<sounding>();
    if (!cue) throw ScriptError("object \"particles\" has no sounding");
    cue->all_sound();
}

}  // namespace sc

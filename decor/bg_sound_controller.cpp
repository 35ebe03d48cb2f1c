#include "decor/bg_sound_controller.hpp"

#include "platform/engine/game_object.hpp"

namespace sc {

void BgSoundController::awake() {
    BgSoundController* kept = instance();
    if (kept && kept != this) {
        // The newcomer: not a frame of a second copy of the music.
        if (auto* a = object().get<AudioSource>()) a->stop();
        object().destroy();
        return;
    }
    instance_ = Handle<BgSoundController>(this);
    object().keep_across_scenes();
}

}  // namespace sc

// The platform's tests know nothing of the game: each registers the
// behaviours it loads, and their sounds' channels are named here.
#include "support/engine_fixture.hpp"

namespace sc::test {

Registry fixture_registry() { return {}; }

const SoundChannels& fixture_sound_channels() {
    static const SoundChannels channels{
        {"music"}, {"voice_", "greet"}, {"cheer_", "task"}, {"mute_music", "mute_voices", "mute_effects"}};
    return channels;
}

}  // namespace sc::test

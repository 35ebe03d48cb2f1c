// The game's tests load scenes naming the game's behaviours and sounds.
#include "app/behaviour_registry.hpp"
#include "core/sound_channel_names.hpp"
#include "support/engine_fixture.hpp"

namespace sc::test {

Registry fixture_registry() { return game_registry(); }

const SoundChannels& fixture_sound_channels() { return game_sound_channels(); }

}  // namespace sc::test

/*
 * Builds the channel table on the first call and returns that same table afterwards.
 */
#include "core/sound_channel_names.hpp"

namespace sc {

const SoundChannels& game_sound_channels() {
    static const SoundChannels channels{
        {"music"}, {"voice_", "greet"}, {"cheer_", "task"}, {"mute_music", "mute_voices", "mute_effects"}};
    return channels;
}

}  // namespace sc

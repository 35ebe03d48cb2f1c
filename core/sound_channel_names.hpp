#pragma once
// The game's sound channels by name: music ("music..."), the spoken lines
// ("voice_...", "greet...") and everything else, jingles, clicks and
// machines; a cue's jingle starts with the cue's spoken cheer ("cheer_...",
// "task..."). Each channel is turned off by its own setting: "mute_music",
// "mute_voices", "mute_effects".

#include "platform/engine/sound_channels.hpp"

namespace sc {

const SoundChannels& game_sound_channels();

}  // namespace sc

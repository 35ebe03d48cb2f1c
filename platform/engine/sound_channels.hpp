#pragma once
// The three kinds of sound a parent can turn off, each its own setting:
// music, the spoken lines and everything else (jingles, clicks, machines).
// Which channel a clip belongs to follows from the start of its name, and
// which setting turns each off is the game's to say: it names both in a
// SoundChannels table that the engine carries (EngineConfig). A setting that
// is absent reads 0, so every channel is on until a parent turns it off; an
// empty table puts every clip among the effects, and none is ever off.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

class Settings;

enum class SoundChannel { Music, Voices, Effects };

struct SoundChannels {
    std::vector<std::string> music;     // how the names of music clips start
    std::vector<std::string> voices;    // ... of spoken lines
    // ... of a cue's jingle, which starts with the cue's spoken line
    std::vector<std::string> jingles;
    // By channel (Music, Voices, Effects): the setting that is 1 when a parent turned it off.
    std::array<std::string, 3> mute_keys;

    SoundChannel channel_of(std::string_view clip) const;
    bool cue_jingle(std::string_view clip) const;
    const std::string& mute_key(SoundChannel channel) const { return mute_keys[size_t(channel)]; }
    bool on(const Settings& settings, SoundChannel channel) const;
    // 1 when the clip's channel is on, 0 when a parent turned it off.
    float gain(const Settings& settings, std::string_view clip) const;
};

}  // namespace sc

#pragma once
// The three kinds of sound a parent can turn off, each its own setting:
// music ("mute_music"), the spoken cheers ("mute_voices") and everything
// else, jingles, clicks and machines ("mute_effects"). An absent key reads 0,
// so every channel is on until a parent turns it off. Which channel a clip
// belongs to follows from its name.

#include <string_view>

namespace sc {

class Settings;

enum class SoundChannel { Music, Voices, Effects };

SoundChannel channel_of(std::string_view clip);
// A cue's jingle, which starts with the cue's spoken cheer ("cheer_..", "task..").
bool cue_jingle(std::string_view clip);
const char* mute_key(SoundChannel channel);
bool channel_on(const Settings& settings, SoundChannel channel);
// 1 when the clip's channel is on, 0 when a parent turned it off.
float channel_gain(const Settings& settings, std::string_view clip);

}  // namespace sc

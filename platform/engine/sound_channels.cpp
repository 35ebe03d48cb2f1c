#include "platform/engine/sound_channels.hpp"

#include "platform/base/settings.hpp"

namespace sc {

SoundChannel channel_of(std::string_view clip) {
    if (clip.starts_with("music")) return SoundChannel::Music;
    if (clip.starts_with("voice_") || clip.starts_with("greet")) return SoundChannel::Voices;
    return SoundChannel::Effects;
}

bool cue_jingle(std::string_view clip) { return clip.starts_with("cheer_") || clip.starts_with("task"); }

const char* mute_key(SoundChannel channel) {
    switch (channel) {
    case SoundChannel::Music: return "mute_music";
    case SoundChannel::Voices: return "mute_voices";
    case SoundChannel::Effects: break;
    }
    return "mute_effects";
}

bool channel_on(const Settings& settings, SoundChannel channel) { return settings.get(mute_key(channel)) == 0; }

float channel_gain(const Settings& settings, std::string_view clip) {
    return channel_on(settings, channel_of(clip)) ? 1.0f : 0.0f;
}

}  // namespace sc

/*
 * Sorts clips into channels by how their names start, and turns a channel's mute setting into a
 * gain of 0 or 1.
 */
#include "platform/engine/sound_channels.hpp"

#include "platform/base/settings.hpp"

namespace sc {

namespace {
bool starts_with_any(std::string_view clip, const std::vector<std::string>& starts) {
    for (const std::string& s : starts)
        if (clip.starts_with(s)) return true;
    return false;
}
}  // namespace

SoundChannel SoundChannels::channel_of(std::string_view clip) const {
    // Music is tested first, so a clip that matches both lists is Music.
    if (starts_with_any(clip, music)) return SoundChannel::Music;
    if (starts_with_any(clip, voices)) return SoundChannel::Voices;
    return SoundChannel::Effects;
}

bool SoundChannels::cue_jingle(std::string_view clip) const { return starts_with_any(clip, jingles); }

bool SoundChannels::on(const Settings& settings, SoundChannel channel) const {
    const std::string& key = mute_key(channel);
    // A channel without a key is on, and its settings are not read; otherwise any value but 0
    // mutes it.
    return key.empty() || settings.get(key) == 0;
}

float SoundChannels::gain(const Settings& settings, std::string_view clip) const {
    return on(settings, channel_of(clip)) ? 1.0f : 0.0f;
}

}  // namespace sc

#include "platform/window/voice_tracker.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/engine/sound_channels.hpp"

namespace sc {

namespace {
float unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

VoiceCommand command(VoiceCommand::Kind kind, uint64_t voice, float volume = 1) {
    VoiceCommand c{};
    c.kind = kind;
    c.voice = voice;
    c.volume = volume;
    return c;
}
}  // namespace

VoiceCommand start_command(const SoundChannels& channels, uint64_t voice, const std::string& clip, bool loop,
                           float volume, float offset) {
    VoiceCommand c{VoiceCommand::Kind::Start, voice, clip, loop, volume, offset};
    c.voice_line = channels.channel_of(clip) == SoundChannel::Voices;
    c.jingle = channels.cue_jingle(clip);
    return c;
}

void VoiceTracker::follow(const Engine& engine, uint64_t id, const Sound& s, bool active,
                          std::map<uint64_t, unsigned>& plays, std::vector<VoiceCommand>& out) {
    plays[id] = s.plays;
    auto last = plays_.find(id);
    // A source first seen already playing (the backend started late) joins where it is.
    bool new_play = last == plays_.end() ? s.playing : s.plays != last->second;
    auto it = voices_.find(id);
    // A channel a parent turned off plays on, unheard, so that turning
    // it back on is heard where the game is.
    const SoundChannels& channels = engine.sound_channels();
    float volume = unit(s.volume) * channels.gain(engine.settings(), s.clip);
    if (new_play && s.playing && !s.clip.empty()) {
        if (it != voices_.end()) out.push_back(command(VoiceCommand::Kind::Stop, id));
        float offset = last == plays_.end() ? s.time : 0.0f;
        out.push_back(start_command(channels, id, s.clip, s.loop, volume, offset));
        bool rings_out = !s.loop && (out.back().voice_line || out.back().jingle);
        voices_[id] = {s.plays, volume, rings_out};
        return;
    }
    if (it == voices_.end()) return;
    Voice& v = it->second;
    if (s.stopped || !active) {
        out.push_back(command(VoiceCommand::Kind::Stop, id));
        voices_.erase(it);
        return;
    }
    if (volume != v.volume) {
        v.volume = volume;
        out.push_back(command(VoiceCommand::Kind::Volume, id, v.volume));
    }
}

void VoiceTracker::update(const Engine& engine, std::vector<VoiceCommand>& out) {
    std::map<uint64_t, unsigned> plays;
    for (const auto& owned : engine.objects()) {
        const GameObject& o = *owned;
        if (o.destroying()) continue;
        bool active = o.active_in_hierarchy();
        if (const AudioSource* a = o.get<AudioSource>()) {
            // stop() before the end; a one-shot past its length rings out.
            bool stopped = !a->playing && (a->loop || a->time < a->length);
            follow(engine, o.id(), {a->clip, a->loop, a->volume, a->playing, a->plays, a->time, stopped}, active,
                   plays, out);
        }
        if (const ParticleSystem* p = o.get<ParticleSystem>(); p && !p->sound.empty()) {
            // The sound of a looping effect goes with it; one run's sound rings out.
            bool stopped = !p->playing && p->loop;
            follow(engine, o.id() | kParticleVoice, {p->sound, p->loop, 1.0f, p->playing, p->plays, p->time, stopped},
                   active, plays, out);
        }
    }
    // Sources that are gone (object destroyed, scene changed) stop; a cue's
    // cheer and jingle finish over what comes next.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!plays.count(it->first)) {
            auto kind = it->second.rings_out ? VoiceCommand::Kind::Release : VoiceCommand::Kind::Stop;
            out.push_back(command(kind, it->first));
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    plays_ = std::move(plays);

    // The engine's own sounds: each played once as asked, and let go a while
    // after (they are short), whatever the scene does.
    const UiSounds& ui = engine.ui_sounds();
    float now = engine.time().real_time;
    for (const UiSounds::Request& r : ui.recent()) {
        if (r.number <= ui_seen_ || !r.heard) continue;
        uint64_t id = kUiVoice | r.number;
        const SoundChannels& channels = engine.sound_channels();
        out.push_back(start_command(channels, id, r.clip, false, channels.gain(engine.settings(), r.clip), 0));
        ui_voices_.emplace_back(id, now);
    }
    ui_seen_ = ui.last_number();
    while (!ui_voices_.empty() && now - ui_voices_.front().second >= kUiSeconds) {
        out.push_back(command(VoiceCommand::Kind::Stop, ui_voices_.front().first));
        ui_voices_.pop_front();
    }
}

void VoiceTracker::stop_all(std::vector<VoiceCommand>& out) {
    for (auto& [id, v] : voices_) out.push_back(command(VoiceCommand::Kind::Stop, id));
    voices_.clear();
    for (auto& [id, at] : ui_voices_) out.push_back(command(VoiceCommand::Kind::Stop, id));
    ui_voices_.clear();
}

}  // namespace sc

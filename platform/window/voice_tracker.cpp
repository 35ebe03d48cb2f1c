#include "platform/window/voice_tracker.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/sound_channels.hpp"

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

void VoiceTracker::update(const Engine& engine, std::vector<VoiceCommand>& out) {
    std::map<uint64_t, unsigned> plays;
    for (const auto& owned : engine.objects()) {
        const GameObject& o = *owned;
        const AudioSource* a = o.get<AudioSource>();
        if (!a || o.destroying()) continue;
        uint64_t id = o.id();
        plays[id] = a->plays;
        auto last = plays_.find(id);
        // A source first seen already playing (the backend started late) joins where it is.
        bool new_play = last == plays_.end() ? a->playing : a->plays != last->second;
        auto it = voices_.find(id);
        // A channel a parent turned off plays on, unheard, so that turning
        // it back on is heard where the game is.
        float volume = unit(a->volume) * channel_gain(engine.settings(), a->clip);
        if (new_play && a->playing && !a->clip.empty()) {
            if (it != voices_.end()) out.push_back(command(VoiceCommand::Kind::Stop, id));
            float offset = last == plays_.end() ? a->time : 0.0f;
            out.push_back({VoiceCommand::Kind::Start, id, a->clip, a->loop, volume, offset});
            voices_[id] = {a->plays, volume};
            continue;
        }
        if (it == voices_.end()) continue;
        Voice& v = it->second;
        // stop() before the end; a one-shot past its length rings out.
        bool stopped = !a->playing && (a->loop || a->time < a->length);
        if (stopped || !o.active_in_hierarchy()) {
            out.push_back(command(VoiceCommand::Kind::Stop, id));
            voices_.erase(it);
            continue;
        }
        if (volume != v.volume) {
            v.volume = volume;
            out.push_back(command(VoiceCommand::Kind::Volume, id, v.volume));
        }
    }
    // Sources that are gone (object destroyed, scene changed) stop.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!plays.count(it->first)) {
            out.push_back(command(VoiceCommand::Kind::Stop, it->first));
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    plays_ = std::move(plays);
}

void VoiceTracker::stop_all(std::vector<VoiceCommand>& out) {
    for (auto& [id, v] : voices_) out.push_back(command(VoiceCommand::Kind::Stop, id));
    voices_.clear();
}

}  // namespace sc

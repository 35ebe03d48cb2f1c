/*
 * Turns one update's commands into those a backend carries out now, holding spoken lines back so
 * that they play one after another. The advance step runs first, because it sets the clock and the
 * duck that the take step judges new voices by. A command then goes one of three ways: a voice
 * starts or joins the queue with its jingles, a command for a queued id edits the queue entry, and
 * the rest is passed on. Both steps append to the caller's list, whose order is the order of
 * playing.
 */
#include "platform/window/sound_mix.hpp"

#include <algorithm>

namespace sc {

namespace {
bool is_voice(const VoiceCommand& c) {
    return c.kind == VoiceCommand::Kind::Start && c.voice_line;
}
bool is_jingle(const VoiceCommand& c) { return c.kind == VoiceCommand::Kind::Start && c.jingle; }
VoiceCommand command(VoiceCommand::Kind kind, uint64_t voice) {
    VoiceCommand c{};
    c.kind = kind;
    c.voice = voice;
    return c;
}
}  // namespace

void SoundMix::advance(double now, std::vector<VoiceCommand>& out) {
    // The first call has no earlier time to measure from, so the duck does not move.
    float dt = last_ < 0 ? 0.0f : float(std::max(0.0, now - last_));
    last_ = now;
    while (!waiting_.empty() && now - waiting_.front().asked >= double(kStaleSeconds)) waiting_.pop_front();
    // At most one voice starts per call, and the gap counts from the end of the last one, whether
    // it ran out or was stopped.
    if (!waiting_.empty() && now >= speaking_until_ + double(kVoiceGap) && now >= waiting_.front().not_before) {
        Waiting w = std::move(waiting_.front());
        waiting_.pop_front();
        speak(std::move(w), now, out);
    }
    // Between two voices that follow each other, the rest stays back.
    float target = speaking(now) || !waiting_.empty() ? kDuckGain : 1.0f;
    // The slope covers the full range in the attack time: a 0.01 s step lowers the gain by 0.875 /
    // 3, from 1 to about 0.71.
    if (duck_ > target) duck_ = std::max(target, duck_ - dt * (1 - kDuckGain) / kDuckAttack);
    else duck_ = std::min(target, duck_ + dt * (1 - kDuckGain) / kDuckRelease);
}

void SoundMix::take(const std::vector<VoiceCommand>& in, double now, std::vector<VoiceCommand>& out) {
    // A cue's jingle goes with the voice asked for before it in the same
    // update (or the first one, if it came first).
    std::vector<int> leader(in.size(), -1);
    // For jingle A, voice B, jingle C, voice D, both A and C go with B. With no voice in the
    // update the leaders stay -1 and the jingles pass on as ordinary starts.
    int first_voice = -1, last_voice = -1;
    for (size_t i = 0; i < in.size(); ++i) {
        if (is_voice(in[i])) {
            last_voice = int(i);
            if (first_voice < 0) first_voice = last_voice;
        } else if (is_jingle(in[i])) {
            leader[i] = last_voice;
        }
    }
    for (size_t i = 0; i < in.size(); ++i)
        if (is_jingle(in[i]) && leader[i] < 0) leader[i] = first_voice;

    for (size_t i = 0; i < in.size(); ++i) {
        const VoiceCommand& c = in[i];
        if (leader[i] >= 0) continue;   // starts with its voice
        if (is_voice(c)) {
            Waiting w;
            w.asked = now;
            w.starts.push_back(c);
            for (size_t j = 0; j < in.size(); ++j)
                if (leader[j] == int(i)) w.starts.push_back(in[j]);
            // With the rest not yet stepped back, the words wait the duck's fall.
            bool rest_up = duck_ > kDuckGain && c.volume > 0;
            // Queueing the voice is what makes the next advance lower the duck. A muted voice
            // skips this wait.
            if (rest_up) w.not_before = now + double(kDuckAttack);
            if (speaking(now) || !waiting_.empty() || rest_up) {
                // Asking for the lengths readies the clips: its turn starts without a wait.
                if (seconds_)
                    for (const VoiceCommand& s : w.starts) seconds_(s.clip);
                waiting_.push_back(std::move(w));
                if (waiting_.size() > kWaiting) waiting_.pop_front();
            } else {
                speak(std::move(w), now, out);
            }
            continue;
        }
        // The backend has not heard of a queued id yet, so its commands change the entry instead
        // of being sent.
        if (Waiting* w = waiting_with(c.voice)) {
            switch (c.kind) {
            case VoiceCommand::Kind::Stop:
                if (w->starts.front().voice == c.voice) {
                    waiting_.erase(waiting_.begin() + (w - &waiting_.front()));
                } else {
                    // Stopping a jingle leaves its voice waiting.
                    std::erase_if(w->starts, [&](const VoiceCommand& s) { return s.voice == c.voice; });
                }
                break;
            case VoiceCommand::Kind::Release:
                // Remembered, since a release can only follow the start.
                if (w->starts.front().voice == c.voice) w->released = true;
                break;
            case VoiceCommand::Kind::Volume:
                for (VoiceCommand& s : w->starts)
                    if (s.voice == c.voice) s.volume = c.volume;
                break;
            case VoiceCommand::Kind::Start:
                break;   // a restart: its Stop came first and took the old one out
            }
            continue;
        }
        pass(c, now, out);
    }
}

void SoundMix::speak(Waiting w, double now, std::vector<VoiceCommand>& out) {
    // The tune of the cue before gives way to the words.
    for (uint64_t j : jingles_) out.push_back(command(VoiceCommand::Kind::Stop, j));
    jingles_.clear();
    VoiceCommand& voice = w.starts.front();
    // Kept so that a later stop of this id frees the channel early.
    speaker_ = voice.voice;
    // A voice a parent turned off holds nothing back.
    float length = voice.volume > 0 && seconds_ ? seconds_(voice.clip) - voice.offset : 0.0f;
    // An offset past the clip's end counts as zero length. A 2 s clip started at 0.5 holds the
    // channel for 1.5 s.
    speaking_until_ = now + double(std::max(0.0f, length));
    for (size_t i = 0; i < w.starts.size(); ++i) {
        VoiceCommand& s = w.starts[i];
        s.gain = 1;
        s.ducks = false;
        out.push_back(s);
        if (i > 0) jingles_.push_back(s.voice);
    }
    if (w.released) out.push_back(command(VoiceCommand::Kind::Release, voice.voice));
}

void SoundMix::pass(VoiceCommand c, double now, std::vector<VoiceCommand>& out) {
    if (c.kind == VoiceCommand::Kind::Stop && c.voice == speaker_) {
        // The minimum keeps an end already past, so a late stop does not lengthen the gap.
        speaking_until_ = std::min(speaking_until_, now);
        speaker_ = 0;
    }
    if (c.kind == VoiceCommand::Kind::Start) {
        c.ducks = !c.jingle;
        c.gain = 1;
        if (!c.loop) {
            Repeat& r = repeats_[c.clip];
            // Quick repeats play at 1, 0.7, 0.49, 0.343, then 0.3. Each start renews the time, so
            // steady tapping stays at the floor.
            r.gain = now - r.at < double(kRepeatSeconds) ? std::max(kRepeatFloor, r.gain * kRepeatStep) : 1.0f;
            r.at = now;
            c.gain = r.gain;
        }
    }
    out.push_back(std::move(c));
}

SoundMix::Waiting* SoundMix::waiting_with(uint64_t id) {
    for (Waiting& w : waiting_)
        for (const VoiceCommand& s : w.starts)
            if (s.voice == id) return &w;
    return nullptr;
}

// Sends no stops itself. The clock's last time is kept, so the next advance still measures from
// it.
void SoundMix::clear() {
    waiting_.clear();
    speaking_until_ = -1;
    speaker_ = 0;
    jingles_.clear();
    duck_ = 1;
    repeats_.clear();
}

}  // namespace sc

#pragma once
// The rules of the mix, between what the engine asks for (VoiceTracker's
// commands) and what a sound backend plays. No sound device is needed: the
// desktop and the browser backends run the same rules, and tests drive them
// on a clock of their own.
//
// - One voice at a time. A spoken line (a clip of the voices channel) asked
//   for while another speaks waits for it, together with the cue's jingle
//   asked for with it (the two start together, as the cue says). At most
//   `kWaiting` wait; a newer one pushes the oldest out, and one that has
//   waited `kStaleSeconds` is dropped. When a waiting voice starts, the tune
//   of the jingle before it stops: the words come first.
// - While a voice speaks, everything else but the cue's own jingle steps
//   back to `kDuckGain`: it falls over `kDuckAttack` and comes back over
//   `kDuckRelease` once the voice is done. A voice asked for while the rest
//   is up waits that fall (its cue starts `kDuckAttack` late), so its first
//   word is clear.
// - A one-shot effect asked for again within `kRepeatSeconds` of its last
//   start plays softer, a step more for each repeat, down to `kRepeatFloor`;
//   a pause of `kRepeatSeconds` brings it back to full. It is never skipped:
//   every touch is answered.
//
// Time is the mixer's own, in seconds, given to each call; it never goes back.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/window/voice_tracker.hpp"

namespace sc {

class SoundMix {
public:
    static constexpr float kDuckGain = 0.125f;     // about -18 dB
    static constexpr float kDuckAttack = 0.03f;    // seconds from full to ducked
    static constexpr float kDuckRelease = 0.3f;    // seconds from ducked back to full
    static constexpr float kVoiceGap = 0.1f;       // seconds of quiet between two voices
    static constexpr float kStaleSeconds = 2.5f;   // a voice that waited this long is dropped
    static constexpr size_t kWaiting = 2;
    static constexpr float kRepeatSeconds = 0.6f;
    static constexpr float kRepeatStep = 0.7f;     // each repeat's gain times the one before
    static constexpr float kRepeatFloor = 0.3f;

    // Seconds a clip plays (0 when unknown: then it does not hold the channel);
    // asked of every clip that waits, so that a backend may load it then.
    using Seconds = std::function<float(const std::string& clip)>;
    explicit SoundMix(Seconds seconds) : seconds_(std::move(seconds)) {}

    // Moves the mix to `now`: starts the waiting voice whose turn came (with
    // its jingle), drops the stale ones, moves the duck. Call once an update,
    // before take().
    void advance(double now, std::vector<VoiceCommand>& out);
    // The tracker's commands of one update, asked for at `now`: appended to
    // `out` as the backend must carry them out now. A start carries the mix's
    // gain for the voice (its repeat step) and whether it ducks.
    void take(const std::vector<VoiceCommand>& in, double now, std::vector<VoiceCommand>& out);
    // Everything forgotten (the backend stops all).
    void clear();

    // The gain of every voice that ducks, now: 1 .. kDuckGain.
    float duck() const { return duck_; }
    bool speaking(double now) const { return now < speaking_until_; }
    size_t waiting() const { return waiting_.size(); }

private:
    struct Waiting {
        std::vector<VoiceCommand> starts;   // the voice, then its jingles
        double asked = 0;
        bool released = false;              // its source went meanwhile: it rings out when it plays
        double not_before = 0;              // it starts once the rest has stepped back
    };
    // Starts a voice now (and its jingles), holding the channel for its length.
    void speak(Waiting w, double now, std::vector<VoiceCommand>& out);
    void pass(VoiceCommand c, double now, std::vector<VoiceCommand>& out);
    Waiting* waiting_with(uint64_t id);

    Seconds seconds_;
    std::deque<Waiting> waiting_;
    double speaking_until_ = -1;     // the voice now speaking ends here (mixer time)
    uint64_t speaker_ = 0;           // its id; 0 = none
    std::vector<uint64_t> jingles_;  // the jingles of the cue now speaking
    float duck_ = 1;
    double last_ = -1;
    struct Repeat {
        double at = -1e9;
        float gain = 1;
    };
    std::map<std::string, Repeat> repeats_;   // by clip
};

}  // namespace sc

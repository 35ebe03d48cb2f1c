#pragma once
// Follows the engine's audio sources and says what a sound backend must do
// to match them: start a voice when a source's play() was called (its plays
// counter moved), stop it when stop() was called or the object went, and
// follow its volume. A one-shot whose data length is shorter than its sound
// is let ring out rather than cut at the length. A voice's volume is its
// source's times its channel's (off when a parent turned the channel off,
// platform/sound_channels.hpp), followed as either changes. No sound device is needed,
// so the rules are the same for every backend.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sc {

class Engine;

struct VoiceCommand {
    enum class Kind { Start, Stop, Volume };
    Kind kind;
    uint64_t voice;       // the source's object id
    std::string clip;     // Start
    bool loop = false;    // Start
    float volume = 1;     // Start, Volume: 0..1
    float offset = 0;     // Start: seconds into the clip (a source that was already playing)
};

class VoiceTracker {
public:
    // Compares the live sources with the last update and appends what changed.
    void update(const Engine& engine, std::vector<VoiceCommand>& out);
    // Every voice still sounding: stop commands for all, and forget them.
    void stop_all(std::vector<VoiceCommand>& out);
    size_t voices() const { return voices_.size(); }

private:
    struct Voice {
        unsigned plays = 0;
        float volume = 1;
    };
    std::map<uint64_t, Voice> voices_;   // sounding voices by object id
    std::map<uint64_t, unsigned> plays_; // last plays counter of every source seen
};

}  // namespace sc

#pragma once
// Follows the engine's audio sources and says what a sound backend must do
// to match them: start a voice when a source's play() was called (its plays
// counter moved), stop it when stop() was called or the object went, and
// follow its volume; a cue's cheer or jingle whose source goes (the scene
// changed) is released to play to its end. A one-shot whose data length is
// shorter than its sound is let ring out rather than cut at the length. A
// voice's volume is its source's times its channel's (off when a parent
// turned the channel off, platform/engine/sound_channels.hpp), followed as either
// changes. A particle system with a sound is followed in the same way (its
// voice has its own id), and each of the engine's own sounds
// (platform/engine/ui_sounds.hpp) is started once as it is asked for, unless it was
// asked for unheard. No sound device is needed, so the rules are the same
// for every backend.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace sc {

class Engine;
struct SoundChannels;

struct VoiceCommand {
    // Release: the source is gone, but its one-shot plays to its end.
    enum class Kind { Start, Stop, Volume, Release };
    Kind kind;
    uint64_t voice;       // the source's object id (| kParticleVoice, or kUiVoice | request number)
    std::string clip;     // Start
    bool loop = false;    // Start
    float volume = 1;     // Start, Volume: 0..1
    float offset = 0;     // Start: seconds into the clip (a source that was already playing)
    float gain = 1;       // Start: the mix's own gain on it (platform/window/sound_mix.hpp)
    bool ducks = false;   // Start: it steps back while a voice speaks
    bool voice_line = false;   // Start: a clip of the voices channel
    bool jingle = false;       // Start: a cue's jingle
};

// A Start of `clip`, marked a spoken line or a cue's jingle as `channels` say.
VoiceCommand start_command(const SoundChannels& channels, uint64_t voice, const std::string& clip, bool loop,
                           float volume, float offset);

class VoiceTracker {
public:
    static constexpr uint64_t kParticleVoice = uint64_t(1) << 62;
    static constexpr uint64_t kUiVoice = uint64_t(1) << 63;
    // Real seconds after which one of the engine's own sounds is let go.
    static constexpr float kUiSeconds = 2.0f;

    // Compares the live sources with the last update and appends what changed.
    void update(const Engine& engine, std::vector<VoiceCommand>& out);
    // Every voice still sounding: stop commands for all, and forget them.
    void stop_all(std::vector<VoiceCommand>& out);
    size_t voices() const { return voices_.size(); }

private:
    // What a source or a particle system's sound is doing now.
    struct Sound {
        const std::string& clip;
        bool loop;
        float volume;
        bool playing;
        unsigned plays;
        float time;
        bool stopped;   // stopped before its end: silence it
    };
    void follow(const Engine& engine, uint64_t id, const Sound& s, bool active, std::map<uint64_t, unsigned>& plays,
                std::vector<VoiceCommand>& out);
    struct Voice {
        unsigned plays = 0;
        float volume = 1;
        bool rings_out = false;   // a cue's one-shot: when its source goes, it plays to its end
    };
    std::map<uint64_t, Voice> voices_;   // sounding voices by object id
    std::map<uint64_t, unsigned> plays_; // last plays counter of every source seen
    uint64_t ui_seen_ = 0;               // the engine's own sounds up to this number have started
    std::deque<std::pair<uint64_t, float>> ui_voices_;   // their voices, with the real time each started
};

}  // namespace sc

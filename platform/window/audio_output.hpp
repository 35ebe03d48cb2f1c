#pragma once
// Sound through OpenAL: every audio source of the engine that plays is heard,
// its clip read from `<asset_dir>/sound/<clip>.ogg` (Ogg Vorbis, decoded
// with stb_vorbis).
//
// What it holds, and when:
// - The device and its context (the mixer, with its fixed table of 256
//   voices: some 8 MiB in OpenAL Soft 1.19, whatever ALC_MONO_SOURCES /
//   ALC_STEREO_SOURCES ask for) open with the AudioOutput, so the first
//   sound does not wait for them.
// - A short clip is decoded when it first plays (about a millisecond) into one
//   OpenAL buffer; the decoded samples are freed once OpenAL has its copy.
//   Looping on that buffer, the seam is as clean as the file.
// - A clip longer than `kStreamSeconds` is never decoded whole: each voice
//   of it decodes as it plays, through a few queued buffers refilled by
//   update() (StreamVoice). A looping one goes on from the file's start at
//   its end, so its seam is as clean as a buffer loop's.
// - A scene's clips are released when it goes, like its textures.
//
// With no sound device (or no such file) the game stays silent and says so
// once; nothing fails. The engine's own audio timing never depends on this.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/window/audio_stream.hpp"
#include "platform/window/voice_tracker.hpp"

namespace sc {

class Engine;

class AudioOutput {
public:
    // Above this length a clip streams: its whole decoded sound would outweigh
    // a decoder (about 150 KiB) and the second of sound queued for it. The
    // machine loops (2 s, 86 KiB decoded) stay whole.
    static constexpr float kStreamSeconds = 5.0f;

    using Warn = std::function<void(const std::string&)>;
    AudioOutput(std::string asset_dir, Warn warn = {});
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool has_device() const { return device_ != nullptr; }
    // The mixer exists (a sound has started, or this is the browser).
    bool has_context() const { return context_ != nullptr; }
    // Matches what sounds to the engine's sources and refills the streams; call once a frame.
    void update(Engine& engine);
    // Silences everything and forgets it (the window closes).
    void stop_all();
    // Holds every voice where it is, or lets them go on (the window hides and shows).
    void pause(bool paused);
    // Voices sounding right now (a stream that ran dry and goes on at the next update counts).
    size_t playing() const;
    // Seconds of a clip that has been played in this scene; 0 when it is not loaded.
    float clip_seconds(const std::string& clip) const;
    // Clips held in memory whole, and voices streaming now.
    size_t clips_in_memory() const;
    size_t streams() const;
    // Times a stream ran dry (its queue played out before an update refilled it).
    size_t underruns() const;
    // Sets the length above which clips stream, for clips not loaded yet.
    void set_stream_seconds(float seconds) { stream_seconds_ = seconds; }

private:
    struct Clip {
        unsigned buffer = 0;   // a whole clip; 0 = none (missing, or it streams)
        bool stream = false;
        float seconds = 0;
    };
    struct Voice {
        unsigned source = 0;
        std::unique_ptr<StreamVoice> stream;   // null for a whole clip
    };
    // The clip's entry, loading it on first use; a streamed clip's voice gets
    // its reader in `reader`.
    const Clip& clip(const std::string& name, std::unique_ptr<VorbisReader>& reader);
    bool make_context();
    void apply(const VoiceCommand& c);
    void start(const VoiceCommand& c);
    void release_unused(const Engine& engine);

    std::string dir_;
    Warn warn_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool paused_ = false;
    float stream_seconds_ = kStreamSeconds;
    size_t underruns_ = 0;   // of the streams that have gone
    VoiceTracker tracker_;
    std::vector<VoiceCommand> commands_;
    std::map<std::string, Clip> clips_;
    std::map<uint64_t, Voice> voices_;   // by the source's object id
    std::vector<int16_t> scratch_;       // one stream buffer's samples on their way to OpenAL
    std::shared_ptr<bool> scene_changed_ = std::make_shared<bool>(false);
    Engine* watched_ = nullptr;
};

}  // namespace sc

#pragma once
// Sound through OpenAL: every audio source of the engine that plays is heard,
// its clip read from `<asset_dir>/sound/<clip>.ogg` (Ogg Vorbis, decoded
// with stb_vorbis).
//
// What it holds, and when:
// - The device and its context open with the AudioOutput, so the first
//   sound does not wait for them. The context is asked for the voices the
//   game plays at most (`kMonoVoices` + `kStereoVoices`); OpenAL Soft 1.19
//   takes the split but keeps its fixed table of 256 voices (7.4 MiB) and
//   hands out 256 sources in all, whatever is asked; later versions and the
//   browser size the mixer by the request.
// - A short clip is decoded when it first plays (about a millisecond) into one
//   OpenAL buffer; the decoded samples are freed once OpenAL has its copy.
//   Looping on that buffer, the seam is as clean as the file.
// - A clip longer than `kStreamSeconds` is never decoded whole: each voice
//   of it decodes as it plays, through a few queued buffers refilled by
//   update() (StreamVoice). A looping one goes on from the file's start at
//   its end, so its seam is as clean as a buffer loop's.
// - A scene's clips are released when it goes, like its textures, once the
//   voices fading out with it are silent.
// - No start or stop jumps: a loop or a long clip starts silent and rises
//   over `kFadeSeconds`, and every voice that is stopped (a loop, a long clip,
//   a one-shot cut short) falls over `kFadeSeconds` (a short one-shot over
//   `kShortFadeSeconds`) and is silenced only once the mixer has played it
//   out at zero. So a machine that switches from idle to driving
//   cross-fades. A short one-shot starts at once, on its own envelope.
//   OpenAL Soft moves a gain smoothly over one mix; in the browser the gain
//   is ramped by the page's audio graph.
// - The mix's rules (platform/window/sound_mix.hpp) run on the mixer's own
//   clock: one voice speaks at a time, the rest steps back while it speaks,
//   a quick repeat of an effect is softer. A cue's voice and jingle whose
//   scene goes play to their end.
// - In the browser, the mix goes through a limiter before the speaker (the
//   desktop's OpenAL Soft limits its own output), so a pile-up of cues never
//   clips.
//
// For measuring, SC_SPLIT_VOICES splits the voices from the rest
// (platform/window/split_capture.hpp).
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
#include "platform/window/split_capture.hpp"
#include "platform/window/sound_mix.hpp"
#include "platform/window/voice_tracker.hpp"

namespace sc {

class Engine;

class AudioOutput {
public:
    // Above this length a clip streams: its whole decoded sound would outweigh
    // a decoder (about 150 KiB) and the second of sound queued for it. The
    // machine loops (2 s, 86 KiB decoded) stay whole.
    static constexpr float kStreamSeconds = 5.0f;
    // Voices asked of the mixer: a scene plays a handful at once; a fast
    // child's pile-up of cues, clicks, machines and fading voices stays
    // under this.
    static constexpr int kMonoVoices = 32;
    static constexpr int kStereoVoices = 4;
    // Seconds of a fade in or out of a loop or long clip, and of a short one-shot cut short.
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kShortFadeSeconds = 0.015f;
    // A clip at least this long is "long": it fades in, as loops do.
    static constexpr float kLongSeconds = 2.5f;

    using Warn = std::function<void(const std::string&)>;
    AudioOutput(std::string asset_dir, Warn warn = {});
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool has_device() const { return device_ != nullptr; }
    // Seconds of sound the mixer has made (its device clock), else a steady clock.
    double mixed_seconds() const;
    // The mixer exists (a sound has started, or this is the browser).
    bool has_context() const { return context_ != nullptr; }
    // Matches what sounds to the engine's sources and refills the streams; call once a frame.
    void update(Engine& engine);
    // Silences everything and forgets it (the window closes).
    void stop_all();
    // Holds every voice where it is, or lets them go on (the window hides and shows).
    void pause(bool paused);
    // Voices sounding right now (a stream that ran dry and goes on at the next update counts);
    // voices fading out after a stop are not counted.
    size_t playing() const;
    // Voices stopped and still fading out, and voices playing to their end after their source went.
    size_t fading() const { return fading_.size(); }
    // Spoken lines waiting for the one speaking.
    size_t waiting() const { return mix_.waiting(); }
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
        float volume = 1;   // what the game asks, 0..1
        float level = 1;    // the fade, 0..1
        float fade = 0;     // seconds of a whole fade; 0 = none
        double silent_at = 0;   // faded out: the mixer's time when its gain was set to zero
        float mix = 1;          // the mix's own gain on it (a quick repeat is softer)
        bool ducks = false;     // steps back while a voice speaks
        bool rings_out = false; // released: plays to its end, then goes
        uint64_t id = 0;        // the command's voice it plays
    };
    // The clip's entry, loading it on first use; a streamed clip's voice gets
    // its reader in `reader`.
    const Clip& clip(const std::string& name, std::unique_ptr<VorbisReader>& reader);
    bool make_context();
    void apply(const VoiceCommand& c);
    void start(const VoiceCommand& c);
    // Moves a voice from sounding to fading out.
    void fade_out(Voice v);
    // Advances every fade by dt seconds; silences the voices faded out.
    void advance_fades(float dt);
    // What the voice is heard at: the game's volume, its fade, the mix's gain and duck.
    float gain(const Voice& v) const;
    void set_gain(const Voice& v, float seconds) const;
    void delete_voice(Voice& v);
    void release_unused(const Engine& engine);

    std::string dir_;
    Warn warn_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool paused_ = false;
    float stream_seconds_ = kStreamSeconds;
    size_t underruns_ = 0;   // of the streams that have gone
    VoiceTracker tracker_;
    SoundMix mix_{[this](const std::string& name) {
        std::unique_ptr<VorbisReader> reader;
        return clip(name, reader).seconds;
    }};
    double mix_time_ = 0;       // seconds the mixer has played while not held
    double last_mixed_ = -1;    // mixed_seconds() at the last update
    float applied_duck_ = 1;    // the duck the sounding voices' gains were last set with
    std::vector<VoiceCommand> asked_;   // the tracker's commands, before the mix
    std::vector<VoiceCommand> commands_;
    std::map<std::string, Clip> clips_;
    std::map<uint64_t, Voice> voices_;   // by the source's object id
    std::vector<Voice> fading_;          // stopped, falling to silence
    float linger_ = 0.06f;               // seconds a faded voice stays at zero: a few of the mixer's updates
    double last_update_ = -1;            // seconds on a steady clock
    void* device_clock_ = nullptr;       // alcGetInteger64vSOFT, where the device has a clock
    std::vector<int16_t> scratch_;       // one stream buffer's samples on their way to OpenAL
    std::shared_ptr<bool> scene_changed_ = std::make_shared<bool>(false);
    Engine* watched_ = nullptr;
    std::unique_ptr<SplitCapture> split_ = SplitCapture::from_environment();   // off unless asked for
};

}  // namespace sc

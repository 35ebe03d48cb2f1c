#pragma once
// Sound through OpenAL: every audio source of the engine that plays is heard,
// its clip read from `<asset_dir>/sound/<clip>.ogg` (Ogg Vorbis, decoded
// with stb_vorbis). Looping clips loop on the buffer, so the seam is as
// clean as the file. A scene's clips are released when it goes.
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

#include "platform/window/voice_tracker.hpp"

namespace sc {

class Engine;

class AudioOutput {
public:
    using Warn = std::function<void(const std::string&)>;
    AudioOutput(std::string asset_dir, Warn warn = {});
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool has_device() const { return context_ != nullptr; }
    // Matches what sounds to the engine's sources; call once a frame.
    void update(Engine& engine);
    // Silences everything and forgets it (the window closes).
    void stop_all();
    // Holds every voice where it is, or lets them go on (the window hides and shows).
    void pause(bool paused);
    // Voices the device is playing right now.
    size_t playing() const;
    // Seconds of a decoded clip; 0 when it is not loaded.
    float clip_seconds(const std::string& clip) const;

private:
    struct Clip {
        unsigned buffer = 0;   // 0 = missing or undecodable
        float seconds = 0;
    };
    const Clip& clip(const std::string& name);
    void apply(const VoiceCommand& c);
    void release_unused(const Engine& engine);

    std::string dir_;
    Warn warn_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    VoiceTracker tracker_;
    std::vector<VoiceCommand> commands_;
    std::map<std::string, Clip> clips_;
    std::map<uint64_t, unsigned> sources_;   // voice -> AL source
    std::shared_ptr<bool> scene_changed_ = std::make_shared<bool>(false);
    Engine* watched_ = nullptr;
};

}  // namespace sc

#pragma once
// For listening to the mix from outside (tools/listen_mix.py): with the
// environment variable SC_SPLIT_VOICES naming a file, every spoken line (the
// voice channel, platform/engine/sound_channels.hpp) is placed fully on the left
// and every other sound fully on the right, so that one stereo capture of
// the output holds the voices apart from what plays with them. Each panned
// side carries its sound at full gain, one channel only. The file gets one
// line for each voice that starts and for each scene as the mixer first
// plays it, timed by the mixer's clock (seconds of sound it has made, the
// capture's own time line):
//
//   voice SECONDS CLIP LENGTH     a spoken line starts; LENGTH: its clip's seconds
//   scene SECONDS NAME            the engine is in scene NAME from here
//
// Unset (the default), nothing is moved and nothing is written.

#include <fstream>
#include <memory>
#include <string>

namespace sc {

class SplitCapture {
public:
    // The capture the environment asks for; nullptr when it asks for none
    // (or its file cannot be written, said once on standard error).
    static std::unique_ptr<SplitCapture> from_environment();
    explicit SplitCapture(std::ofstream log) : log_(std::move(log)) {}

    // Places a new OpenAL source (relative to the listener) on its side (a
    // spoken line, `voice`, on the left), and notes a voice's start at `seconds` on the mixer's clock.
    void start(unsigned source, const std::string& clip, bool voice, double seconds, float clip_seconds);
    // Notes the engine's scene once a frame; a new name is written.
    void scene(const std::string& name, double seconds);

private:
    std::ofstream log_;
    std::string scene_;
};

}  // namespace sc

#include "platform/window/split_capture.hpp"

#include <AL/al.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <cstdlib>
#include <iomanip>
#include <iostream>

namespace sc {

std::unique_ptr<SplitCapture> SplitCapture::from_environment() {
    const char* path = std::getenv("SC_SPLIT_VOICES");
    if (!path || !*path) return nullptr;
    std::ofstream log(path, std::ios::trunc);
    if (!log) {
        std::cerr << "sitecrew: SC_SPLIT_VOICES: cannot write " << path << "; the sound is not split\n";
        return nullptr;
    }
    log << std::fixed << std::setprecision(4);
    return std::make_unique<SplitCapture>(std::move(log));
}

void SplitCapture::start(unsigned source, const std::string& clip, bool voice, double seconds, float clip_seconds) {
    // x = -1: on the left; at the reference distance, so at full gain.
    alSource3f(source, AL_POSITION, voice ? -1.0f : 1.0f, 0.0f, 0.0f);
#ifdef AL_EXT_STEREO_ANGLES
    // A stereo clip ignores its position: both its channels go to the side.
    const float side = voice ? 1.5707964f : -1.5707964f;
    const float angles[2] = {side, side};
    alSourcefv(source, AL_STEREO_ANGLES, angles);
#endif
    if (voice) log_ << "voice " << seconds << " " << clip << " " << clip_seconds << "\n" << std::flush;
}

void SplitCapture::scene(const std::string& name, double seconds) {
    if (name == scene_) return;
    scene_ = name;
    log_ << "scene " << seconds << " " << name << "\n" << std::flush;
}

}  // namespace sc

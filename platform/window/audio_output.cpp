#include "platform/window/audio_output.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/efx.h>
#endif

#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/engine.hpp"
#include "platform/window/texture_cache.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace sc {

AudioOutput::AudioOutput(std::string asset_dir, Warn warn) : dir_(std::move(asset_dir)), warn_(std::move(warn)) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        if (warn_) warn_("no sound device: the game runs silent");
        return;
    }
    // No effects are used: no auxiliary sends (each voice would carry their state).
#ifdef ALC_MAX_AUXILIARY_SENDS
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#else
    const ALCint* attributes = nullptr;
#endif
    ALCcontext* ctx = alcCreateContext(dev, attributes);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        if (warn_) warn_("cannot start the sound device: the game runs silent");
        return;
    }
    device_ = dev;
    context_ = ctx;
}

AudioOutput::~AudioOutput() {
    if (!context_) return;
    stop_all();
    for (auto& [name, c] : clips_)
        if (c.buffer) alDeleteBuffers(1, &c.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

const AudioOutput::Clip& AudioOutput::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    Clip c;
    std::string path = dir_ + "/sound/" + name + ".ogg";
    if (dir_.empty() || !is_safe_asset_name(name)) {
        if (warn_ && !dir_.empty()) warn_("sound name not usable: \"" + name + "\"");
    } else {
        int channels = 0, rate = 0;
        short* samples = nullptr;
        int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &samples);
        if (frames <= 0 || !samples || (channels != 1 && channels != 2) || rate <= 0) {
            if (warn_) warn_("missing sound " + path);
        } else {
            alGenBuffers(1, &c.buffer);
            alBufferData(c.buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
                         ALsizei(size_t(frames) * size_t(channels) * sizeof(short)), rate);
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &c.buffer);
                c.buffer = 0;
                if (warn_) warn_("cannot use sound " + path);
            } else {
                c.seconds = float(frames) / float(rate);
            }
        }
        std::free(samples);
    }
    return clips_.emplace(name, c).first->second;
}

void AudioOutput::apply(const VoiceCommand& c) {
    auto it = sources_.find(c.voice);
    switch (c.kind) {
    case VoiceCommand::Kind::Stop:
        if (it != sources_.end()) {
            alSourceStop(it->second);
            alDeleteSources(1, &it->second);
            sources_.erase(it);
        }
        return;
    case VoiceCommand::Kind::Volume:
        if (it != sources_.end()) alSourcef(it->second, AL_GAIN, c.volume);
        return;
    case VoiceCommand::Kind::Start: {
        const Clip& k = clip(c.clip);
        if (!k.buffer) return;
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return;   // out of voices: this one stays silent
        alSourcei(s, AL_BUFFER, ALint(k.buffer));
        alSourcei(s, AL_LOOPING, c.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_GAIN, c.volume);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        float offset = c.offset;
        if (c.loop && k.seconds > 0) offset = std::fmod(offset, k.seconds);
        if (offset > 0 && offset < k.seconds) alSourcef(s, AL_SEC_OFFSET, offset);
        alSourcePlay(s);
        sources_[c.voice] = s;
        return;
    }
    }
}

void AudioOutput::release_unused(const Engine& engine) {
    std::set<std::string> used;
    for (const auto& o : engine.objects())
        if (const AudioSource* a = o->get<AudioSource>()) used.insert(a->clip);
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (used.count(it->first)) { ++it; continue; }
        if (it->second.buffer) alDeleteBuffers(1, &it->second.buffer);
        it = clips_.erase(it);
    }
}

void AudioOutput::update(Engine& engine) {
    if (!context_) return;
    if (watched_ != &engine) {
        watched_ = &engine;
        std::weak_ptr<bool> flag = scene_changed_;
        engine.on_scene_loaded([flag](const std::string&) {
            if (auto f = flag.lock()) *f = true;
        });
    }
    commands_.clear();
    tracker_.update(engine, commands_);
    for (const auto& c : commands_) apply(c);
    if (*scene_changed_) {
        *scene_changed_ = false;
        release_unused(engine);   // after the old scene's voices have stopped
    }
}

void AudioOutput::stop_all() {
    if (!context_) return;
    commands_.clear();
    tracker_.stop_all(commands_);
    for (const auto& c : commands_) apply(c);
}

void AudioOutput::pause(bool paused) {
    if (!context_) return;
    for (auto& [voice, s] : sources_) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(s);
        if (!paused && state == AL_PAUSED) alSourcePlay(s);
    }
}

size_t AudioOutput::playing() const {
    size_t n = 0;
    for (auto& [voice, s] : sources_) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING;
    }
    return n;
}

float AudioOutput::clip_seconds(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : it->second.seconds;
}

}  // namespace sc

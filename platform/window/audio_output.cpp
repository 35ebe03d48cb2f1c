#include "platform/window/audio_output.hpp"

#include <filesystem>

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/efx.h>
#endif

#include <cmath>
#include <utility>

#include "platform/engine.hpp"
#include "platform/window/texture_cache.hpp"

namespace sc {

AudioOutput::AudioOutput(std::string asset_dir, Warn warn) : dir_(std::move(asset_dir)), warn_(std::move(warn)) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        if (warn_) warn_("no sound device: the game runs silent");
        return;
    }
    device_ = dev;
    // Made now rather than at the first sound, so that the first tap does not
    // wait for it (the window opens sound after its first frame); in the
    // browser the page's first tap unlocks a context that exists by then.
    make_context();
}

AudioOutput::~AudioOutput() {
    if (!device_) return;
    stop_all();
    for (auto& [voice, v] : voices_) {
        if (v.stream) v.stream->release();
        alDeleteSources(1, &v.source);
    }
    voices_.clear();
    for (auto& [name, c] : clips_)
        if (c.buffer) alDeleteBuffers(1, &c.buffer);
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool AudioOutput::make_context() {
    if (context_) return true;
    if (!device_) return false;
    ALCdevice* dev = static_cast<ALCdevice*>(device_);
    // No effects are used: no auxiliary sends (each voice would carry their
    // state). Asking for fewer sources (ALC_MONO_SOURCES, ALC_STEREO_SOURCES)
    // would change nothing: OpenAL Soft 1.19 makes 256 voices whatever the count.
#ifdef ALC_MAX_AUXILIARY_SENDS
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#else
    const ALCint* attributes = nullptr;
#endif
    ALCcontext* ctx = alcCreateContext(dev, attributes);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        device_ = nullptr;
        if (warn_) warn_("cannot start the sound device: the game runs silent");
        return false;
    }
    context_ = ctx;
    return true;
}

const AudioOutput::Clip& AudioOutput::clip(const std::string& name, std::unique_ptr<VorbisReader>& reader) {
    std::string path = dir_ + "/sound/" + name + ".ogg";
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        if (it->second.stream) reader = VorbisReader::open(path);
        return it->second;
    }
    Clip c;
    if (dir_.empty() || !is_safe_asset_name(name)) {
        if (warn_ && !dir_.empty()) warn_("sound name not usable: \"" + name + "\"");
        return clips_.emplace(name, c).first->second;
    }
    std::unique_ptr<VorbisReader> r = VorbisReader::open(path);
    if (!r || r->frames() == 0 || (r->channels() != 1 && r->channels() != 2) || r->rate() <= 0) {
        std::error_code ec;
        if (warn_) warn_((std::filesystem::exists(path, ec) ? "cannot read sound " : "missing sound ") + path);
    } else if (r->seconds() > stream_seconds_) {
        c.stream = true;
        c.seconds = r->seconds();
        reader = std::move(r);
    } else {
        int channels = r->channels(), rate = r->rate();
        std::vector<int16_t> pcm = r->read_all();
        r.reset();   // the decoder goes before OpenAL copies the samples
        if (pcm.empty()) {
            if (warn_) warn_("cannot read sound " + path);
        } else if (make_context()) {
            alGetError();
            alGenBuffers(1, &c.buffer);
            alBufferData(c.buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                         ALsizei(pcm.size() * sizeof(int16_t)), rate);
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &c.buffer);
                c.buffer = 0;
                if (warn_) warn_("cannot use sound " + path);
            } else {
                c.seconds = float(double(pcm.size() / size_t(channels)) / rate);
            }
        }
        // OpenAL has its own copy: ours goes here.
    }
    return clips_.emplace(name, c).first->second;
}

void AudioOutput::start(const VoiceCommand& c) {
    std::unique_ptr<VorbisReader> reader;
    const Clip& k = clip(c.clip, reader);
    if (!k.buffer && !reader) return;
    if (!make_context()) return;
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return;   // out of voices: this one stays silent
    alSourcef(s, AL_GAIN, c.volume);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    float offset = c.offset;
    if (c.loop && k.seconds > 0) offset = std::fmod(offset, k.seconds);
    bool from_offset = offset > 0 && offset < k.seconds;
    if (reader) {
        size_t frame = from_offset ? size_t(double(offset) * reader->rate()) : 0;
        auto stream = std::make_unique<StreamVoice>();
        if (!stream->start(s, std::move(reader), c.loop, frame, scratch_)) {
            alDeleteSources(1, &s);
            if (warn_) warn_("cannot play sound " + c.clip);
            return;
        }
        voices_[c.voice] = Voice{s, std::move(stream)};
        return;
    }
    alSourcei(s, AL_BUFFER, ALint(k.buffer));
    alSourcei(s, AL_LOOPING, c.loop ? AL_TRUE : AL_FALSE);
    if (from_offset) alSourcef(s, AL_SEC_OFFSET, offset);
    alSourcePlay(s);
    voices_[c.voice] = Voice{s, nullptr};
}

void AudioOutput::apply(const VoiceCommand& c) {
    auto it = voices_.find(c.voice);
    switch (c.kind) {
    case VoiceCommand::Kind::Stop:
        if (it != voices_.end()) {
            Voice& v = it->second;
            if (v.stream) {
                underruns_ += v.stream->underruns();
                v.stream->release();
            } else {
                alSourceStop(v.source);
            }
            alDeleteSources(1, &v.source);
            voices_.erase(it);
        }
        return;
    case VoiceCommand::Kind::Volume:
        if (it != voices_.end()) alSourcef(it->second.source, AL_GAIN, c.volume);
        return;
    case VoiceCommand::Kind::Start:
        if (it != voices_.end()) {
            VoiceCommand stop = c;
            stop.kind = VoiceCommand::Kind::Stop;
            apply(stop);
        }
        start(c);
        return;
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
    if (!device_) return;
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
    for (auto& [voice, v] : voices_) {
        if (!v.stream) continue;
        v.stream->update(paused_, scratch_);
        if (v.stream->finished()) {
            // Played out: the source stays (stopped) until the voice goes.
            underruns_ += v.stream->underruns();
            v.stream.reset();
        }
    }
    if (*scene_changed_) {
        *scene_changed_ = false;
        release_unused(engine);   // after the old scene's voices have stopped
    }
}

void AudioOutput::stop_all() {
    if (!device_) return;
    commands_.clear();
    tracker_.stop_all(commands_);
    for (const auto& c : commands_) apply(c);
}

void AudioOutput::pause(bool paused) {
    paused_ = paused;
    if (!context_) return;
    for (auto& [voice, v] : voices_) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(v.source);
        if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
        // A stream that ran dry while held goes on with what follows.
        if (!paused && state == AL_STOPPED && v.stream) v.stream->update(false, scratch_);
    }
}

size_t AudioOutput::playing() const {
    size_t n = 0;
    for (auto& [voice, v] : voices_) {
        if (v.stream) {
            n += v.stream->sounding(paused_);
            continue;
        }
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING;
    }
    return n;
}

float AudioOutput::clip_seconds(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : it->second.seconds;
}

size_t AudioOutput::clips_in_memory() const {
    size_t n = 0;
    for (auto& [name, c] : clips_) n += c.buffer != 0;
    return n;
}

size_t AudioOutput::streams() const {
    size_t n = 0;
    for (auto& [voice, v] : voices_) n += v.stream != nullptr;
    return n;
}

size_t AudioOutput::underruns() const {
    size_t n = underruns_;
    for (auto& [voice, v] : voices_)
        if (v.stream) n += v.stream->underruns();
    return n;
}

}  // namespace sc

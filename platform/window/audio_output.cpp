#include "platform/window/audio_output.hpp"

#include <filesystem>

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#include <AL/efx.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/engine/engine.hpp"
#include "platform/window/texture_cache.hpp"

#ifdef __EMSCRIPTEN__
// The browser's OpenAL sets a gain at once; a source's gain node is ramped
// here instead, so that a fade is smooth between frames.
EM_JS(void, sc_al_ramp_gain, (unsigned source, float gain, float seconds), {
    var ctx = AL.currentCtx;
    var src = ctx && ctx.sources[source];
    if (!src || !src.gain) return;
    var g = src.gain.gain, t = ctx.audioCtx.currentTime;
    g.cancelScheduledValues(t);
    g.setValueAtTime(g.value, t);
    g.linearRampToValueAtTime(gain, t + Math.max(seconds, 0.005));
});
// Puts a limiter between the mix and the speaker: a pile-up of sounds is
// held just under full scale instead of clipping.
EM_JS(void, sc_al_limit_output, (), {
    var ctx = AL.currentCtx;
    if (!ctx || ctx.limiter) return;
    var ac = ctx.audioCtx;
    var limiter = ac.createDynamicsCompressor();
    limiter.threshold.value = -3;
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.002;
    limiter.release.value = 0.1;
    ctx.gain.disconnect();
    ctx.gain.connect(limiter);
    limiter.connect(ac.destination);
    ctx.limiter = limiter;
});
#endif

namespace sc {

namespace {
double now_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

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
    for (Voice& v : fading_) {
        if (v.stream) v.stream->release();
        alDeleteSources(1, &v.source);
    }
    fading_.clear();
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
    // The voices the game needs, and no effects: no auxiliary sends (each
    // voice would carry their state).
    const ALCint attributes[] = {ALC_MONO_SOURCES, kMonoVoices, ALC_STEREO_SOURCES, kStereoVoices,
#ifdef ALC_MAX_AUXILIARY_SENDS
                                 ALC_MAX_AUXILIARY_SENDS, 0,
#endif
                                 0};
    ALCcontext* ctx = alcCreateContext(dev, attributes);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        device_ = nullptr;
        if (warn_) warn_("cannot start the sound device: the game runs silent");
        return false;
    }
    context_ = ctx;
    // A faded voice stays at zero for a few of the mixer's updates, so that
    // the mixer has played its fall before it is silenced.
    ALCint refresh = 0;
    alcGetIntegerv(dev, ALC_REFRESH, 1, &refresh);
    if (refresh > 0) linger_ = std::max(0.05f, 2.5f / float(refresh));
#ifndef __EMSCRIPTEN__
    // The mixer's own clock, where there is one: a faded voice is silenced
    // after the mixer has played that long at zero, however late it runs.
    if (alcIsExtensionPresent(dev, "ALC_SOFT_device_clock"))
        device_clock_ = alcGetProcAddress(dev, "alcGetInteger64vSOFT");
#endif
#ifdef __EMSCRIPTEN__
    sc_al_limit_output();
#endif
    return true;
}

double AudioOutput::mixed_seconds() const {
#ifndef __EMSCRIPTEN__
    if (device_clock_) {
        ALCint64SOFT ns = 0;
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(device_clock_)(static_cast<ALCdevice*>(device_), ALC_DEVICE_CLOCK_SOFT,
                                                                  1, &ns);
        return double(ns) / 1e9;
    }
#endif
    return now_seconds();
}

float AudioOutput::gain(const Voice& v) const { return v.volume * v.level * v.mix * (v.ducks ? mix_.duck() : 1.0f); }

void AudioOutput::set_gain(const Voice& v, float seconds) const {
    float gain = this->gain(v);
#ifdef __EMSCRIPTEN__
    sc_al_ramp_gain(v.source, gain, seconds);
#else
    (void)seconds;   // OpenAL Soft moves the gain smoothly over its next mix
    alSourcef(v.source, AL_GAIN, gain);
#endif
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
    Voice v;
    v.source = s;
    v.volume = c.volume;
    v.mix = c.gain;
    v.ducks = c.ducks;
    v.id = c.voice;
    // A loop or a long clip rises from silence; a short one-shot starts on its own envelope.
    bool fades = c.loop || k.seconds >= kLongSeconds;
    v.fade = fades ? kFadeSeconds : kShortFadeSeconds;
    v.level = fades ? 0.0f : 1.0f;
    alSourcef(s, AL_GAIN, gain(v));
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    if (split_) split_->start(s, c.clip, c.voice_line, mixed_seconds() - double(c.offset), k.seconds);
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
        v.stream = std::move(stream);
        voices_[c.voice] = std::move(v);
        return;
    }
    alSourcei(s, AL_BUFFER, ALint(k.buffer));
    alSourcei(s, AL_LOOPING, c.loop ? AL_TRUE : AL_FALSE);
    if (from_offset) alSourcef(s, AL_SEC_OFFSET, offset);
    alSourcePlay(s);
    voices_[c.voice] = std::move(v);
}

void AudioOutput::delete_voice(Voice& v) {
    if (v.stream) {
        underruns_ += v.stream->underruns();
        v.stream->release();
    } else {
        alSourceStop(v.source);
    }
    alDeleteSources(1, &v.source);
    v.source = 0;
}

void AudioOutput::fade_out(Voice v) {
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // Played out already (a one-shot that rang out): nothing to fall from.
    if (state == AL_STOPPED && !(v.stream && !v.stream->finished())) {
        delete_voice(v);
        return;
    }
    fading_.push_back(std::move(v));
}

void AudioOutput::advance_fades(float dt) {
    for (auto& [id, v] : voices_) {
        if (v.level >= 1) continue;
        v.level = v.fade > 0 ? std::min(1.0f, v.level + dt / v.fade) : 1.0f;
        set_gain(v, v.fade);
    }
    double mixed = fading_.empty() ? 0.0 : mixed_seconds();
    for (size_t i = 0; i < fading_.size();) {
        Voice& v = fading_[i];
        if (v.rings_out) {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED && !(v.stream && !v.stream->finished())) {
                delete_voice(v);
                fading_.erase(fading_.begin() + std::ptrdiff_t(i));
                continue;
            }
            ++i;
            continue;
        }
        if (v.level > 0) {
            v.level = v.fade > 0 ? std::max(0.0f, v.level - dt / v.fade) : 0.0f;
            set_gain(v, v.fade);
            if (v.level <= 0) v.silent_at = mixed;
        }
        if (v.level <= 0 && mixed - v.silent_at >= double(linger_)) {
            delete_voice(v);
            fading_.erase(fading_.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
    }
}

void AudioOutput::apply(const VoiceCommand& c) {
    auto it = voices_.find(c.voice);
    switch (c.kind) {
    case VoiceCommand::Kind::Stop:
        if (it != voices_.end()) {
            Voice v = std::move(it->second);
            voices_.erase(it);
            fade_out(std::move(v));
            return;
        }
        // One ringing out after its scene (a jingle's tune the next words cut short) falls now.
        for (Voice& v : fading_)
            if (v.rings_out && v.id == c.voice) v.rings_out = false;
        return;
    case VoiceCommand::Kind::Release:
        if (it != voices_.end()) {
            Voice v = std::move(it->second);
            voices_.erase(it);
            v.rings_out = true;
            fading_.push_back(std::move(v));
        }
        return;
    case VoiceCommand::Kind::Volume:
        if (it != voices_.end()) {
            it->second.volume = c.volume;
            set_gain(it->second, kShortFadeSeconds);
        }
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
    // The engine's own sounds belong to no scene: they stay.
    std::set<std::string> used{kNotYetSound, kReturnHomeSound, kKeyTapSound};
    for (const auto& o : engine.objects()) {
        if (const AudioSource* a = o->get<AudioSource>()) used.insert(a->clip);
        if (const ParticleSystem* p = o->get<ParticleSystem>(); p && !p->sound.empty()) used.insert(p->sound);
    }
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
    if (split_) split_->scene(engine.scene_name(), mixed_seconds());
    double now = now_seconds();
    // Fades follow the listener's time; a held window's hours count as one frame.
    float dt = last_update_ < 0 || paused_ ? 0.0f : float(std::clamp(now - last_update_, 0.0, 0.1));
    last_update_ = now;
    double mixed = mixed_seconds();
    if (last_mixed_ >= 0 && !paused_) mix_time_ += std::clamp(mixed - last_mixed_, 0.0, 0.1);
    last_mixed_ = mixed;
    asked_.clear();
    commands_.clear();
    tracker_.update(engine, asked_);
    mix_.advance(mix_time_, commands_);
    mix_.take(asked_, mix_time_, commands_);
    for (const auto& c : commands_) apply(c);
    advance_fades(dt);
    if (std::abs(mix_.duck() - applied_duck_) > 1e-4f) {
        applied_duck_ = mix_.duck();
        for (auto& [id, v] : voices_)
            if (v.ducks && v.level >= 1) set_gain(v, kShortFadeSeconds);
    }
    auto refill = [&](Voice& v) {
        if (!v.stream) return;
        v.stream->update(paused_, scratch_);
        if (v.stream->finished()) {
            // Played out: the source stays (stopped) until the voice goes.
            underruns_ += v.stream->underruns();
            v.stream.reset();
        }
    };
    for (auto& [voice, v] : voices_) refill(v);
    for (Voice& v : fading_) refill(v);
    // After the old scene's voices have stopped and faded out.
    if (*scene_changed_ && fading_.empty()) {
        *scene_changed_ = false;
        release_unused(engine);
    }
}

void AudioOutput::stop_all() {
    if (!device_) return;
    commands_.clear();
    tracker_.stop_all(commands_);
    mix_.clear();
    for (const auto& c : commands_) apply(c);
    // The window is closing: no time to fall.
    for (Voice& v : fading_) delete_voice(v);
    fading_.clear();
}

void AudioOutput::pause(bool paused) {
    paused_ = paused;
    if (!context_) return;
    auto hold = [&](Voice& v) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(v.source);
        if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
        // A stream that ran dry while held goes on with what follows.
        if (!paused && state == AL_STOPPED && v.stream) v.stream->update(false, scratch_);
    };
    for (auto& [voice, v] : voices_) hold(v);
    for (Voice& v : fading_) hold(v);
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

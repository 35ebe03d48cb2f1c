/*
 * Decodes Ogg Vorbis files piece by piece and keeps an OpenAL source supplied with the result.
 * start() fills and queues the buffers and sets the source playing; from then on the owner has to
 * call update() often enough to take played buffers back and fill them again. Samples pass from
 * the reader through a scratch vector lent by the caller into OpenAL. read_out_ says that the
 * reader has no more to give, finished_ that the queue has played out as well.
 */
#include "platform/window/audio_stream.hpp"

#include <AL/al.h>

#include <algorithm>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace sc {

// --- VorbisReader -------------------------------------------------------------

std::unique_ptr<VorbisReader> VorbisReader::open(const std::string& path) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!v) return nullptr;
    std::unique_ptr<VorbisReader> r(new VorbisReader());
    r->v_ = v;
    stb_vorbis_info info = stb_vorbis_get_info(v);
    r->channels_ = info.channels;
    r->rate_ = int(info.sample_rate);
    r->frames_ = stb_vorbis_stream_length_in_samples(v);
    return r;
}

VorbisReader::~VorbisReader() {
    if (v_) stb_vorbis_close(v_);
}

bool VorbisReader::seek(size_t frame) {
    if (frame == 0) return stb_vorbis_seek_start(v_) != 0;
    if (frame >= frames_) return false;
    return stb_vorbis_seek(v_, unsigned(frame)) != 0;
}

size_t VorbisReader::read(int16_t* out, size_t frames, bool loop) {
    if (channels_ <= 0) return 0;
    size_t done = 0;
    bool at_start = false;   // just went back to the start: nothing there means nothing at all
    while (done < frames) {
        // At most 1048576 frames are asked for at a time, because the room is passed as an int
        // counted in samples (2097152 for stereo); what comes back is counted in frames.
        size_t want = std::min<size_t>(frames - done, size_t(1) << 20);
        int got = stb_vorbis_get_samples_short_interleaved(v_, channels_, out + done * size_t(channels_),
                                                           int(want * size_t(channels_)));
        if (got > 0) {
            done += size_t(got);
            at_start = false;
            continue;
        }
        // Going back to the start twice with no sample in between ends the read; otherwise a
        // looping file that yields nothing would keep this loop running forever.
        if (!loop || at_start || !stb_vorbis_seek_start(v_)) break;
        at_start = true;
    }
    return done;
}

std::vector<int16_t> VorbisReader::read_all() {
    std::vector<int16_t> pcm;
    if (frames_ == 0 || channels_ <= 0 || !seek(0)) return pcm;
    pcm.resize(frames_ * size_t(channels_));
    size_t got = read(pcm.data(), frames_, false);
    // Decoding can yield fewer frames than the stated length; the rest would stay as silence at
    // the end.
    pcm.resize(got * size_t(channels_));
    pcm.shrink_to_fit();
    return pcm;
}

// --- StreamVoice --------------------------------------------------------------

bool StreamVoice::fill(unsigned buffer, std::vector<int16_t>& scratch) {
    if (read_out_) return false;
    // At 44100 Hz a buffer takes 11025 frames, which is 22050 samples in stereo.
    size_t frames = std::max<size_t>(1, size_t(float(reader_->rate()) * kBufferSeconds));
    size_t channels = size_t(reader_->channels());
    if (scratch.size() < frames * channels) scratch.resize(frames * channels);
    size_t got = reader_->read(scratch.data(), frames, loop_);
    // A short read means the end, but this last piece is still queued. A 30000-frame clip at 44100
    // Hz, not looping, gives 11025, 11025 and 7950 frames; the fourth call returns false.
    if (got < frames) read_out_ = true;
    if (got == 0) return false;
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, scratch.data(),
                 ALsizei(got * channels * sizeof(int16_t)), reader_->rate());
    return true;
}

bool StreamVoice::start(unsigned source, std::unique_ptr<VorbisReader> reader, bool loop, size_t offset_frame,
                        std::vector<int16_t>& scratch) {
    release();
    if (!reader || (reader->channels() != 1 && reader->channels() != 2) || reader->rate() <= 0) return false;
    source_ = source;
    reader_ = std::move(reader);
    loop_ = loop;
    read_out_ = false;
    finished_ = false;
    if (offset_frame > 0 && !reader_->seek(offset_frame)) reader_->seek(0);
    // Clears an older error, so that the check below speaks for alGenBuffers alone.
    alGetError();
    alGenBuffers(kBuffers, buffers_);
    if (alGetError() != AL_NO_ERROR) {
        // No names were made, so release() must find zeros and delete nothing.
        for (unsigned& b : buffers_) b = 0;
        release();
        return false;
    }
    alSourcei(source_, AL_LOOPING, AL_FALSE);   // the reader loops
    int queued = 0;
    for (unsigned b : buffers_) {
        if (!fill(b, scratch)) break;
        alSourceQueueBuffers(source_, 1, &b);
        ++queued;
    }
    if (queued == 0 || alGetError() != AL_NO_ERROR) {
        release();
        return false;
    }
    alSourcePlay(source_);
    return true;
}

void StreamVoice::refill(std::vector<int16_t>& scratch) {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
        // A buffer with nothing to hold stays off the queue, so the queue shrinks to empty at the
        // clip's end.
        if (fill(b, scratch)) alSourceQueueBuffers(source_, 1, &b);
    }
}

void StreamVoice::update(bool paused, std::vector<int16_t>& scratch) {
    if (finished_ || !source_) return;
    refill(scratch);
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return;
    // Stopped: the queue played out, perhaps after the first look. Nothing
    // played may stay queued, or the source would start with it again.
    refill(scratch);
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) {
        // Ran dry before its end: go on with what follows.
        if (!paused) {
            alSourcePlay(source_);
            ++underruns_;
        }
        return;
    }
    if (read_out_) {
        // Played to its end: keep the source (the caller's), free the rest.
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteBuffers(kBuffers, buffers_);
        for (unsigned& b : buffers_) b = 0;
        reader_.reset();
        finished_ = true;
    }
}

bool StreamVoice::sounding(bool paused) const {
    if (finished_ || !source_) return false;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return true;
    // Ran dry but more is coming: it plays again at the next update.
    return state == AL_STOPPED && !paused && !read_out_;
}

void StreamVoice::release() {
    // The source must still exist here, so the caller deletes it afterwards. The order matters:
    // OpenAL refuses to delete a buffer that is still attached to a source.
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);   // unqueues everything
    }
    if (buffers_[0]) alDeleteBuffers(kBuffers, buffers_);
    for (unsigned& b : buffers_) b = 0;
    reader_.reset();
    source_ = 0;
    read_out_ = false;
}

}  // namespace sc

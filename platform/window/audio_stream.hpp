#pragma once
// Sound decoded as it plays. A VorbisReader reads an Ogg Vorbis file (with
// stb_vorbis) a piece at a time, going on from the start at the end when it
// loops, so a loop is exactly the file's samples again and again. A
// StreamVoice plays a reader on an OpenAL source through a few queued
// buffers, refilled from the frame's update: no thread, so the browser build
// works the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace sc {

class VorbisReader {
public:
    // nullptr when the file is missing or not Ogg Vorbis.
    static std::unique_ptr<VorbisReader> open(const std::string& path);
    ~VorbisReader();
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    size_t frames() const { return frames_; }   // length of the clip (a frame is one sample per channel)
    float seconds() const { return rate_ > 0 ? float(double(frames_) / rate_) : 0.0f; }

    // Goes to a frame of the clip; false when it is past the end or the file cannot seek.
    bool seek(size_t frame);
    // Writes up to `frames` frames of interleaved 16-bit samples to out.
    // Looping, it goes on from the start at the end and always fills out
    // (unless the file yields nothing); otherwise it stops at the end and
    // returns fewer.
    size_t read(int16_t* out, size_t frames, bool loop);
    // The whole clip from its start (empty when it cannot be decoded).
    std::vector<int16_t> read_all();

private:
    VorbisReader() = default;
    stb_vorbis* v_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
    size_t frames_ = 0;
};

// A voice fed from a reader: `kBuffers` OpenAL buffers of `kBufferSeconds`
// each are kept queued on the source; update() puts the played ones back
// with what comes next. A source that ran dry (a frame took longer than the
// queue lasts) starts again with what follows, unless it is paused.
class StreamVoice {
public:
    static constexpr int kBuffers = 4;
    static constexpr float kBufferSeconds = 0.25f;

    // Takes the source (made by the caller, which deletes it) and starts it
    // `offset_frame` frames into the clip. False (nothing queued) when the
    // sound cannot be read or OpenAL refuses it.
    bool start(unsigned source, std::unique_ptr<VorbisReader> reader, bool loop, size_t offset_frame,
               std::vector<int16_t>& scratch);
    // Refills the queue; `paused` keeps a source that ran dry from starting again.
    void update(bool paused, std::vector<int16_t>& scratch);
    // Playing or about to play again (ran dry, more to come).
    bool sounding(bool paused) const;
    // The clip has been read to its end and the queue has played out: the
    // decoder and buffers are gone.
    bool finished() const { return finished_; }
    // Times the source ran dry and was started again.
    size_t underruns() const { return underruns_; }
    // Stops the source and frees the decoder and buffers (also on destruction).
    void release();
    StreamVoice() = default;
    ~StreamVoice() { release(); }
    StreamVoice(const StreamVoice&) = delete;
    StreamVoice& operator=(const StreamVoice&) = delete;

private:
    // Fills a buffer with what comes next; false when there is nothing more.
    bool fill(unsigned buffer, std::vector<int16_t>& scratch);
    // Puts the played buffers back with what comes next.
    void refill(std::vector<int16_t>& scratch);

    unsigned source_ = 0;
    unsigned buffers_[kBuffers] = {};
    std::unique_ptr<VorbisReader> reader_;
    bool loop_ = false;
    bool read_out_ = false;   // the reader has given everything
    bool finished_ = false;
    size_t underruns_ = 0;
};

}  // namespace sc

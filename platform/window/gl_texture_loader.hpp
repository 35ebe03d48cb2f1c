#pragma once
// Textures from PNG files into OpenGL ES: premultiplied alpha, linear
// filtering, repeating edges (tiled sprites and scrolled offsets; the
// shader clamps the others).
//
// An ImagePrefetch decodes files on worker threads before they are asked
// for (the desktop window starts it on the first frame's images while the
// GL context is still being made); the loader takes a prefetched image
// when there is one and decodes in place otherwise.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/window/image.hpp"
#include "platform/window/texture_cache.hpp"

namespace sc {

class ImagePrefetch {
public:
    // `threads` workers (at least 1).
    explicit ImagePrefetch(unsigned threads);
    ~ImagePrefetch();   // waits for the decode in progress; the queue is dropped
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // Queues a file to decode; asking twice for one path decodes it once.
    void request(const std::string& path);
    // The decoded image of a requested path, waiting for it if need be, and
    // where it is clear, solid or in between (worked out on the worker too);
    // the prefetch forgets it. False when the path was never requested (or
    // was taken already): the caller decodes it itself.
    bool take(const std::string& path, DecodedPng& out, bool& ok, std::string* error,
              TextureCoverage* coverage = nullptr);
    // Waits until every queued file is decoded.
    void wait_idle();
    // Drops every path but these, decoded or queued (a scene that went).
    void forget_except(const std::set<std::string>& paths);

private:
    struct Job {
        bool done = false;
        bool ok = false;
        DecodedPng image;
        TextureCoverage coverage;
        std::string error;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    unsigned busy_ = 0;   // workers decoding
    std::deque<std::string> queue_;
    std::map<std::string, Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

class GlTextureLoader : public TextureLoader {
public:
    // Needs a current GL ES 3.0 context for its whole life.
    GlTextureLoader();
    bool load(const std::string& path, Texture& out, std::string* error) override;
    void release(const Texture& t) override;
    void use_prefetch(std::shared_ptr<ImagePrefetch> p) { prefetch_ = std::move(p); }

private:
    int max_size_ = 0;
    std::shared_ptr<ImagePrefetch> prefetch_;
};

}  // namespace sc

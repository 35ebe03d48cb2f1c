/*
 * Decodes PNG files, premultiplies them and uploads them as GL textures, with the decoding
 * optionally done ahead on worker threads. A requested path has an entry in jobs_ until it is
 * taken or forgotten, and stands in queue_ as well until a worker picks it up; mutex_ guards both.
 * Workers sleep on wake_, while take() and wait_idle() sleep on finished_. GlTextureLoader::load()
 * asks the prefetch first and does the same work itself when take() returns false; the GL calls
 * stay on the loader's thread.
 */
#include "platform/window/gl_texture_loader.hpp"

#include <GLES3/gl3.h>

#include <algorithm>

namespace sc {

// Asking for 0 threads still starts one, as otherwise queued files would never finish. workers_ is
// the last member, so the state the threads use is built before they start.
ImagePrefetch::ImagePrefetch(unsigned threads) {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) workers_.emplace_back([this] { work(); });
}

ImagePrefetch::~ImagePrefetch() {
    {
        // The flag is set under the lock so that a worker between testing it and falling asleep
        // cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
}

void ImagePrefetch::request(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // try_emplace fails for a path that is queued, being decoded or decoded but not yet taken,
        // so it is not queued twice.
        if (stopping_ || !jobs_.try_emplace(path).second) return;
        queue_.push_back(path);
    }
    wake_.notify_one();
}

bool ImagePrefetch::take(const std::string& path, DecodedPng& out, bool& ok, std::string* error,
                         TextureCoverage* coverage) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = jobs_.find(path);
    if (it == jobs_.end()) return false;
    auto queued = std::find(queue_.begin(), queue_.end(), path);
    if (queued != queue_.end()) {
        // Not started: the caller's thread decodes it now rather than wait.
        queue_.erase(queued);
        jobs_.erase(it);
        return false;
    }
    // The wait releases the mutex, and other paths may be added or taken meanwhile; a map iterator
    // stays valid through that.
    finished_.wait(lock, [&] { return it->second.done; });
    ok = it->second.ok;
    if (ok) {
        out = std::move(it->second.image);
        if (coverage) *coverage = std::move(it->second.coverage);
    } else if (error) *error = it->second.error;
    jobs_.erase(it);
    return true;
}

void ImagePrefetch::wait_idle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the last file leaves it when its decoding starts, and busy_
    // covers it from there.
    finished_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
}

void ImagePrefetch::forget_except(const std::set<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const std::string& p) { return !paths.count(p); }),
                 queue_.end());
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        // One being decoded is dropped by its worker when it finds it gone.
        if (paths.count(it->first)) ++it;
        else it = jobs_.erase(it);
    }
}

void ImagePrefetch::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        DecodedPng image;
        TextureCoverage coverage;
        std::string error;
        // The slow part runs unlocked on local variables, so other workers and callers can go on.
        lock.unlock();
        bool ok = image.load(path, &error);
        if (ok) {
            premultiply_rgba(image.rgba(), image.bytes());
            coverage = TextureCoverage::of(image.rgba(), image.width(), image.height());
        }
        lock.lock();
        --busy_;
        // Looked up afresh, since the entry may have been erased while the lock was released.
        auto it = jobs_.find(path);
        if (it != jobs_.end()) {
            it->second.done = true;
            it->second.ok = ok;
            it->second.image = std::move(image);
            it->second.coverage = std::move(coverage);
            it->second.error = std::move(error);
        }
        // Wakes all, because the waiters on finished_ wait for different things: a particular
        // path, or idleness.
        finished_.notify_all();
    }
}

GlTextureLoader::GlTextureLoader() { glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size_); }

bool GlTextureLoader::load(const std::string& path, Texture& out, std::string* error) {
    // Decoded, premultiplied and uploaded in the decoder's buffer: one copy
    // of the pixels besides the GPU's at any time.
    DecodedPng img;
    TextureCoverage coverage;
    bool ok = false;
    // A prefetched image arrives premultiplied with its coverage worked out; the branch below must
    // do the same steps in the same order, or the two ways would give different textures.
    if (!prefetch_ || !prefetch_->take(path, img, ok, error, &coverage)) {
        ok = img.load(path, error);
        if (ok) {
            premultiply_rgba(img.rgba(), img.bytes());
            coverage = TextureCoverage::of(img.rgba(), img.width(), img.height());
        }
    }
    if (!ok) return false;
    // Checked before a texture is created, so a refusal leaves no GL object behind and `out`
    // untouched.
    if (img.width() > max_size_ || img.height() > max_size_) {
        if (error) *error = path + ": too large for this GPU";
        return false;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba());
    // There are no mipmaps, and GL's default minifying filter would need them for the texture to
    // be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    out = {id, img.width(), img.height(), std::move(coverage)};
    return true;
}

void GlTextureLoader::release(const Texture& t) {
    GLuint id = t.id;
    if (id) glDeleteTextures(1, &id);
}

}  // namespace sc

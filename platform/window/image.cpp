/*
 * Decodes PNG files through stb_image, adjusts the pixels in place, and writes PNG files so that a
 * failure keeps the old picture. DecodedPng owns the decoder's buffer, while Image holds a copy in
 * a vector that can be edited and saved.
 */
#include "platform/window/image.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace sc {

// Swaps rows in pairs from the outside in; with a height of 5, rows 0 and 4 then 1 and 3 change
// places and row 2 stays. A height of 0 does nothing.
void Image::flip_rows() {
    size_t row = size_t(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + std::ptrdiff_t(size_t(top) * row),
                         rgba.begin() + std::ptrdiff_t(size_t(top + 1) * row),
                         rgba.begin() + std::ptrdiff_t(size_t(bottom) * row));
}

void premultiply_rgba(uint8_t* rgba, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            // round(v * a / 255) without a division: exact for all 8-bit v and a.
            unsigned t = rgba[i + c] * a + 128;
            // For v = 200 and a = 128, t is 25728, t >> 8 is 100, and 25828 >> 8 gives 100, the
            // rounded value of 100.39.
            rgba[i + c] = uint8_t((t + (t >> 8)) >> 8);
        }
    }
}

void Image::premultiply() { premultiply_rgba(rgba.data(), rgba.size()); }

DecodedPng::~DecodedPng() {
    if (data_) stbi_image_free(data_);
}

// The source is left with no buffer and zero size, so the pixels are freed once and its bytes() is
// 0.
DecodedPng::DecodedPng(DecodedPng&& o) noexcept
    : data_(std::exchange(o.data_, nullptr)), width_(std::exchange(o.width_, 0)),
      height_(std::exchange(o.height_, 0)) {}

DecodedPng& DecodedPng::operator=(DecodedPng&& o) noexcept {
    if (this != &o) {
        if (data_) stbi_image_free(data_);
        data_ = std::exchange(o.data_, nullptr);
        width_ = std::exchange(o.width_, 0);
        height_ = std::exchange(o.height_, 0);
    }
    return *this;
}

bool DecodedPng::load(const std::string& path, std::string* error) {
    // The old buffer goes first, so after a failed load the object is empty rather than holding
    // the previous picture.
    if (data_) stbi_image_free(data_);
    data_ = nullptr;
    width_ = height_ = 0;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file stores; channels receives the
    // file's own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return false;
    }
    data_ = data;
    width_ = w;
    height_ = h;
    return true;
}

bool Image::load_png(const std::string& path, Image& out, std::string* error) {
    DecodedPng png;
    if (!png.load(path, error)) return false;
    out.width = png.width();
    out.height = png.height();
    out.rgba.assign(png.rgba(), png.rgba() + png.bytes());
    return true;
}

bool Image::save_png(const std::string& path, std::string* error) const {
    // The encoder reads width * height * 4 bytes, so a shorter vector is refused before it can be
    // read past its end.
    if (empty() || rgba.size() < size_t(width) * size_t(height) * 4) {
        if (error) *error = "no image to save";
        return false;
    }
    // Encode in memory first so that a short write (a full disk) is seen.
    std::vector<unsigned char> png;
    auto append = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<unsigned char>*>(ctx);
        v->insert(v->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) || png.empty()) {
        if (error) *error = "cannot encode PNG";
        return false;
    }
    // Written beside the picture under a name of its own and renamed over
    // it, so that a failed write leaves what was there and removes only what
    // it made. Only a regular file (or nothing) is replaced.
    struct stat st {};
    // stat follows links, so a link to a regular file passes. A missing path makes stat fail and
    // passes too.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error) *error = path + ": not a regular file";
        return false;
    }
    std::string target = path;
    char real[PATH_MAX];
    // Renaming over a link would replace the link itself, so the file it points to becomes the
    // target.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path.c_str(), real)) target = real;
    static unsigned serial = 0;
    std::string tmp;
    int fd = -1;
    // O_EXCL refuses a name that already exists; just that error moves on to the next serial
    // number, any other ends the search.
    for (int i = 0; i < 100 && fd < 0; ++i) {
        tmp = target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    int err = 0;
    // write may accept fewer bytes than asked, so the loop resumes after those written, and an
    // interrupted call is repeated.
    for (size_t done = 0; done < png.size() && !err;) {
        ssize_t n = ::write(fd, png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        else done += size_t(n);
    }
    // close can report a write error that was delayed. An earlier error takes precedence, and any
    // error prevents the rename.
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        if (error) *error = path + ": " + std::strerror(err);
        return false;
    }
    return true;
}

}  // namespace sc

#pragma once
// An RGBA8 image in memory, rows top first, and PNG files in and out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sc {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4 bytes, top row first

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), y counted from the top; nullptr outside.
    const uint8_t* at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
    // Turns rows that were read bottom first (GL) into rows top first.
    void flip_rows();
    // Multiplies colour by alpha, for filtering without dark fringes.
    void premultiply();

    // False (and a message in `error`) when the file is missing or not an image.
    static bool load_png(const std::string& path, Image& out, std::string* error);
    bool save_png(const std::string& path, std::string* error) const;
};

// Multiplies colour by alpha in `bytes` bytes of RGBA8 pixels, rounding to
// the nearest value; fully opaque pixels are left as they are.
void premultiply_rgba(uint8_t* rgba, size_t bytes);

// A PNG decoded as RGBA8, rows top first, in the decoder's own buffer: what
// a texture upload reads without a copy (a 1080p background is 8 MB).
class DecodedPng {
public:
    DecodedPng() = default;
    ~DecodedPng();
    DecodedPng(const DecodedPng&) = delete;
    DecodedPng& operator=(const DecodedPng&) = delete;
    DecodedPng(DecodedPng&& o) noexcept;
    DecodedPng& operator=(DecodedPng&& o) noexcept;

    // False (and a message in `error`) when the file is missing or not an image.
    bool load(const std::string& path, std::string* error);
    int width() const { return width_; }
    int height() const { return height_; }
    size_t bytes() const { return size_t(width_) * size_t(height_) * 4; }
    uint8_t* rgba() { return data_; }

private:
    uint8_t* data_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace sc

#include "platform/window/image.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace sc {

void Image::flip_rows() {
    size_t row = size_t(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + std::ptrdiff_t(size_t(top) * row),
                         rgba.begin() + std::ptrdiff_t(size_t(top + 1) * row),
                         rgba.begin() + std::ptrdiff_t(size_t(bottom) * row));
}

void Image::premultiply() {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * a + 127) / 255);
    }
}

bool Image::load_png(const std::string& path, Image& out, std::string* error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

bool Image::save_png(const std::string& path, std::string* error) const {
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
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    int saved_errno = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        if (error) *error = path + ": " + std::strerror(saved_errno ? saved_errno : errno);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace sc

#include "platform/window/texture_cache.hpp"

#include <utility>

#include "platform/window/image.hpp"

namespace sc {

TextureCache::TextureCache(std::string asset_dir, Warn warn) : dir_(std::move(asset_dir)), warn_(std::move(warn)) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size_);
}

TextureCache::~TextureCache() { clear(); }

std::string TextureCache::path_for(const std::string& name) const {
    if (dir_.empty() || name.empty() || name.size() > 200 || name.front() == '/') return {};
    for (char c : name) {
        bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.' || c == '/' || c == ' ';
        if (!fine) return {};
    }
    // No ".." segment: names stay inside the texture folder.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return {};
        start = end + 1;
    }
    return dir_ + "/textures/" + name + ".png";
}

const Texture* TextureCache::get(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        Texture t;
        std::string path = path_for(name);
        Image img;
        std::string error;
        if (path.empty()) {
            if (warn_ && !dir_.empty()) warn_("texture name not usable: \"" + name + "\"");
        } else if (!Image::load_png(path, img, &error)) {
            if (warn_) warn_("missing texture " + error);
        } else if (img.width > max_size_ || img.height > max_size_) {
            if (warn_) warn_("texture too large for this GPU: " + path);
        } else {
            img.premultiply();
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         img.rgba.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Repeat for tiled sprites and scrolled offsets; the shader clamps the others.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            t.width = img.width;
            t.height = img.height;
        }
        it = textures_.emplace(name, t).first;
    }
    return it->second.id ? &it->second : nullptr;
}

void TextureCache::keep_only(const std::set<std::string>& names) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (names.count(it->first)) { ++it; continue; }
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
    for (const auto& n : names) get(n);
}

void TextureCache::clear() {
    for (auto& [name, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
    textures_.clear();
}

size_t TextureCache::loaded_count() const {
    size_t n = 0;
    for (auto& [name, t] : textures_) n += t.id != 0;
    return n;
}

bool TextureCache::is_loaded(const std::string& name) const {
    auto it = textures_.find(name);
    return it != textures_.end() && it->second.id != 0;
}

}  // namespace sc

/*
 * Loads sprite textures by name through the given loader and keeps each outcome, a failure as an
 * entry with id 0. A lookup in get runs the name check before the loader sees a path. At a scene
 * change, keep_only can take the names scene_images gathers. Two counters let callers notice that
 * ids they hold may be out of date.
 */
#include "platform/window/texture_cache.hpp"

#include <utility>

#include "platform/engine/engine.hpp"

namespace sc {

TextureCache::TextureCache(std::string asset_dir, TextureLoader& loader, Warn warn)
    : dir_(std::move(asset_dir)), loader_(loader), warn_(std::move(warn)) {}

// Releases through the loader held by reference, so the loader must outlive the cache.
TextureCache::~TextureCache() { clear(); }

bool is_safe_asset_name(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '/') return false;
    for (char c : name) {
        bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.' || c == '/' || c == ' ';
        if (!fine) return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Whole segments are compared: "a..b" passes, "a/../b" does not.
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::string TextureCache::path_for(const std::string& name) const { return path_in(dir_, name); }

std::string TextureCache::path_in(const std::string& asset_dir, const std::string& name) {
    if (asset_dir.empty() || !is_safe_asset_name(name)) return {};
    return asset_dir + "/textures/" + name + ".png";
}

const Texture* TextureCache::get(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        Texture t;
        std::string path = path_for(name);
        std::string error;
        if (path.empty()) {
            // With no asset folder every path is empty, so only a refused name is worth a warning.
            if (warn_ && !dir_.empty()) warn_("texture name not usable: \"" + name + "\"");
        } else if (!loader_.load(path, t, &error)) {
            // A failed load may have filled in some fields; id 0 must mark the entry as missing.
            t = {};
            if (warn_) warn_("missing texture " + error);
        }
        // Failures are stored too, so they are neither retried nor warned about again until
        // released. Map entries do not move, so the returned pointer holds until its name is
        // released.
        it = textures_.emplace(name, t).first;
        ++changes_;
    }
    return it->second.id ? &it->second : nullptr;
}

void TextureCache::keep_only(const std::set<std::string>& names) {
    // Releasing first avoids holding both scenes' textures at once.
    release_except(names);
    for (const auto& n : names) get(n);
}

void TextureCache::release_except(const std::set<std::string>& names) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (names.count(it->first)) { ++it; continue; }
        if (it->second.id) loader_.release(it->second);
        // Dropping a missing entry also lets its file be tried again.
        it = textures_.erase(it);
        ++changes_;
        ++releases_;
    }
}

void TextureCache::clear() {
    for (auto& [name, t] : textures_)
        if (t.id) loader_.release(t);
    textures_.clear();
    ++changes_;
    ++releases_;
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

std::set<std::string> scene_images(const Engine& engine) {
    std::set<std::string> names;
    for (const auto& o : engine.objects()) {
        if (o->destroying()) continue;
        if (const Sprite* s = o->get<Sprite>()) {
            if (!s->image.empty()) names.insert(s->image);
            // Taken whole, whichever image shows now, so a later switch need not load while
            // drawing.
            for (const auto& c : s->collection)
                if (!c.empty()) names.insert(c);
        }
        if (const SpriteAnimation* a = o->get<SpriteAnimation>())
            for (const auto& clip : a->clips)
                for (const auto& f : clip.frames)
                    if (!f.empty()) names.insert(f);
    }
    return names;
}

}  // namespace sc

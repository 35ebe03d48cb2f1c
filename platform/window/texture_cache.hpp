#pragma once
// Sprite textures by image name, from `<asset_dir>/textures/<name>.png`.
// A scene's textures load with it and those it no longer uses are released
// (`keep_only` with `scene_images`); a name first seen while drawing loads
// then. A name with no file (or an unsafe one) is remembered as missing, so
// the disk is asked once, and the renderer draws a placeholder for it.
//
// The cache itself knows no GPU: a TextureLoader makes and frees the
// textures, so the lifetime rules are the same on every backend.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/window/texture_coverage.hpp"

namespace sc {

class Engine;

struct Texture {
    unsigned id = 0;   // the GPU's name for it; 0 = none
    int width = 0;
    int height = 0;
    TextureCoverage coverage;   // where the image is clear, solid or in between
};

class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    // Reads an image file into a texture; false (and a message) if it cannot.
    virtual bool load(const std::string& path, Texture& out, std::string* error) = 0;
    virtual void release(const Texture& t) = 0;
};

class TextureCache {
public:
    using Warn = std::function<void(const std::string&)>;
    // An empty asset_dir loads nothing (every sprite image is a placeholder).
    TextureCache(std::string asset_dir, TextureLoader& loader, Warn warn = {});
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for an image name, loading it on first use; nullptr when missing.
    const Texture* get(const std::string& name);
    // Keeps exactly these names: loads those not loaded, releases the rest.
    void keep_only(const std::set<std::string>& names);
    // Releases every texture but these, loading none.
    void release_except(const std::set<std::string>& names);
    void clear();

    size_t loaded_count() const;
    // Goes up at every load (or failed load) and release: a texture id can
    // stand for another image after a release.
    uint64_t changes() const { return changes_; }
    // Goes up at every release only: while it stays, every id stands for
    // the image it stood for (a load takes an id no image had).
    uint64_t releases() const { return releases_; }
    bool is_loaded(const std::string& name) const;

    // The file an image name refers to; empty for a name that could reach
    // outside the texture folder ("..", absolute paths, odd characters).
    std::string path_for(const std::string& name) const;
    static std::string path_in(const std::string& asset_dir, const std::string& name);

private:
    std::string dir_;
    TextureLoader& loader_;
    Warn warn_;
    std::map<std::string, Texture> textures_;   // id 0 = missing
    uint64_t changes_ = 0;
    uint64_t releases_ = 0;
};

// True for an asset name that stays inside its folder: letters, digits,
// "_-. /", no ".." segment, not absolute, at most 200 characters.
bool is_safe_asset_name(const std::string& name);

// Every image the live objects can show: sprite images, sprite collections
// and animation frames.
std::set<std::string> scene_images(const Engine& engine);

}  // namespace sc

#pragma once
// Sprite textures by image name, from `<asset_dir>/textures/<name>.png`.
// A scene's textures are loaded when it loads and those it no longer uses
// are released; a name first seen while drawing loads then. A name with no
// file (or an unsafe one) is remembered as missing, so the disk is asked
// once, and the renderer draws a placeholder for it.

#include <GLES3/gl3.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace sc {

struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

class TextureCache {
public:
    using Warn = std::function<void(const std::string&)>;
    // Needs a current GL context for its whole life. An empty asset_dir
    // loads nothing (every sprite image is drawn as a placeholder).
    explicit TextureCache(std::string asset_dir, Warn warn = {});
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for an image name, loading it on first use; nullptr when missing.
    const Texture* get(const std::string& name);
    // Keeps exactly these names: loads those not loaded, releases the rest.
    void keep_only(const std::set<std::string>& names);
    void clear();

    size_t loaded_count() const;
    bool is_loaded(const std::string& name) const;

    // The file an image name refers to; empty for a name that could reach
    // outside the texture folder ("..", absolute paths, odd characters).
    std::string path_for(const std::string& name) const;

private:
    std::string dir_;
    Warn warn_;
    int max_size_ = 0;
    std::map<std::string, Texture> textures_;   // id 0 = missing
};

}  // namespace sc

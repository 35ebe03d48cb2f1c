#pragma once
// Textures from PNG files into OpenGL ES: premultiplied alpha, linear
// filtering, repeating edges (tiled sprites and scrolled offsets; the
// shader clamps the others).

#include "platform/window/texture_cache.hpp"

namespace sc {

class GlTextureLoader : public TextureLoader {
public:
    // Needs a current GL ES 3.0 context for its whole life.
    GlTextureLoader();
    bool load(const std::string& path, Texture& out, std::string* error) override;
    void release(const Texture& t) override;

private:
    int max_size_ = 0;
};

}  // namespace sc

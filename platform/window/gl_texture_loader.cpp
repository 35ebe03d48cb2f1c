#include "platform/window/gl_texture_loader.hpp"

#include <GLES3/gl3.h>

#include "platform/window/image.hpp"

namespace sc {

GlTextureLoader::GlTextureLoader() { glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size_); }

bool GlTextureLoader::load(const std::string& path, Texture& out, std::string* error) {
    // Decoded, premultiplied and uploaded in the decoder's buffer: one copy
    // of the pixels besides the GPU's at any time.
    DecodedPng img;
    if (!img.load(path, error)) return false;
    if (img.width() > max_size_ || img.height() > max_size_) {
        if (error) *error = path + ": too large for this GPU";
        return false;
    }
    premultiply_rgba(img.rgba(), img.bytes());
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    out = {id, img.width(), img.height()};
    return true;
}

void GlTextureLoader::release(const Texture& t) {
    GLuint id = t.id;
    if (id) glDeleteTextures(1, &id);
}

}  // namespace sc

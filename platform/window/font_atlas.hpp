#pragma once
// One child-friendly font (Andika, else DejaVu Sans) baked once into a
// single-channel texture, and the layout of text lines into glyph quads.
// Latin-1 is covered; other characters show as "?".

#include <GLES3/gl3.h>

#include <functional>
#include <string>
#include <vector>

namespace sc {

class FontAtlas {
public:
    using Warn = std::function<void(const std::string&)>;

    // A glyph quad in font pixels, y up, relative to the centre of the text
    // block, with its atlas coordinates.
    struct Placed {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    // Needs a current GL context. Without any usable font it is not ok()
    // and text is not drawn.
    explicit FontAtlas(Warn warn = {}, std::vector<std::string> candidates = default_fonts());
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool ok() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }
    const std::string& font_path() const { return path_; }
    // Height of one line in font pixels.
    float line_height() const { return pixel_height_; }

    // Centred lines; `wrap` > 0 breaks lines at spaces to fit that width (font pixels).
    std::vector<Placed> layout(const std::string& utf8, float wrap) const;

    static std::vector<std::string> default_fonts();

private:
    struct Glyph {
        float x0, y0, x1, y1;    // atlas pixels
        float xoff, yoff, advance;
    };
    float advance_of(unsigned cp) const;
    const Glyph& glyph(unsigned cp) const;

    GLuint texture_ = 0;
    std::string path_;
    float pixel_height_ = 48;
    float ascent_ = 0;
    int atlas_w_ = 0, atlas_h_ = 0;
    std::vector<Glyph> glyphs_;   // code points 32..255
};

}  // namespace sc

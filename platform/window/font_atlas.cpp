/*
 * Bakes the first usable font of a list into one texture and turns text into quads that point into
 * it. The constructor does all the font and GL work; layout() only decodes UTF-8, splits it into
 * lines and places glyphs by the stored metrics. If no font loads or fits, texture_ stays 0, and
 * layout() then returns nothing.
 */
#include "platform/window/font_atlas.hpp"

#include <fstream>
#include <iterator>
#include <utility>

#include <stb/stb_truetype.h>

namespace sc {

namespace {

constexpr unsigned kFirst = 32;
constexpr unsigned kCount = 224;   // 32..255

// Decodes UTF-8; malformed bytes come out as '?'.
std::vector<unsigned> code_points(const std::string& s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) { out.push_back('?'); ++i; continue; }
        // Keeps the value bits of the first byte: 5, 4 or 3 of them when 1, 2 or 3 bytes follow.
        // C3 A9 gives 3, then 3 * 64 + 41 = 233.
        unsigned cp = extra == 0 ? b : (b & (0x3Fu >> extra));
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= s.size()) { bad = true; break; }
            auto c = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) { bad = true; break; }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Only the first byte is given up, so what follows is read afresh: C3 41 comes out as ?
        // and A.
        if (bad) { out.push_back('?'); ++i; continue; }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace

std::vector<std::string> FontAtlas::default_fonts() {
    return {"/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
            "/usr/share/fonts/truetype/andika/Andika-R.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

FontAtlas::FontAtlas(Warn warn, std::vector<std::string> candidates) {
    std::vector<unsigned char> ttf;
    for (const auto& c : candidates) {
        std::ifstream in(c, std::ios::binary);
        if (!in) continue;
        ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        stbtt_fontinfo info;
        if (!ttf.empty() && stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
            path_ = c;
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
            float scale = stbtt_ScaleForPixelHeight(&info, pixel_height_);
            // The scale makes ascent minus descent equal the pixel height: with 800 and -200 it is
            // 48 / 1000, and the ascent becomes 38.4 pixels.
            ascent_ = float(ascent) * scale;
            break;
        }
        ttf.clear();
    }
    if (path_.empty()) {
        if (warn) warn("no font found (install fonts-sil-andika or fonts-dejavu-core); text is not drawn");
        return;
    }

    std::vector<stbtt_bakedchar> baked(kCount);
    std::vector<unsigned char> bitmap;
    const int sizes[][2] = {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}};
    bool fitted = false;
    for (auto& s : sizes) {
        bitmap.assign(size_t(s[0]) * size_t(s[1]), 0);
        // A positive result means that every glyph fitted; otherwise the next larger size is tried
        // on a cleared bitmap.
        if (stbtt_BakeFontBitmap(ttf.data(), 0, pixel_height_, bitmap.data(), s[0], s[1], int(kFirst), int(kCount),
                                 baked.data()) > 0) {
            atlas_w_ = s[0];
            atlas_h_ = s[1];
            fitted = true;
            break;
        }
    }
    if (!fitted) {
        if (warn) warn("font " + path_ + " does not fit the glyph atlas; text is not drawn");
        path_.clear();
        return;
    }
    glyphs_.reserve(kCount);
    for (auto& b : baked)
        glyphs_.push_back({float(b.x0), float(b.y0), float(b.x1), float(b.y1), b.xoff, b.yoff, b.xadvance});

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_w_, atlas_h_, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Needs a filled glyph table, which layout() makes sure of by checking ok() first. A code point
// outside the table takes the entry of '?', index 63 - 32 = 31.
const FontAtlas::Glyph& FontAtlas::glyph(unsigned cp) const {
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    return glyphs_[cp - kFirst];
}

float FontAtlas::advance_of(unsigned cp) const { return glyph(cp).advance; }

std::vector<FontAtlas::Placed> FontAtlas::layout(const std::string& utf8, float wrap) const {
    std::vector<Placed> out;
    if (!ok()) return out;

    // Break into lines of code points: hard breaks, then greedy wrapping at spaces.
    std::vector<std::vector<unsigned>> lines(1);
    std::vector<unsigned> word;
    float line_w = 0;
    auto width_of = [&](const std::vector<unsigned>& cps) {
        float w = 0;
        for (unsigned c : cps) w += advance_of(c);
        return w;
    };
    // Ends the current word and puts it on the last line, or on a new one if it would pass the
    // wrap width: with wrap 100, a line of 60, a space of 12 and a word of 30 make 102, so the
    // word moves down. A word wider than the wrap width is not split. An empty word still adds its
    // space, so double spaces survive except at the start of a line.
    auto flush_word = [&] {
        float ww = width_of(word);
        auto& line = lines.back();
        float space = line.empty() ? 0 : advance_of(' ');
        if (wrap > 0 && !line.empty() && line_w + space + ww > wrap) {
            lines.push_back({});
            line_w = 0;
            space = 0;
        }
        auto& target = lines.back();
        if (!target.empty()) target.push_back(' ');
        target.insert(target.end(), word.begin(), word.end());
        line_w += space + ww;
        word.clear();
    };
    for (unsigned cp : code_points(utf8)) {
        if (cp == '\n') {
            flush_word();
            lines.push_back({});
            line_w = 0;
        } else if (cp == ' ') {
            flush_word();
        } else if (cp >= kFirst || cp == '\t') {
            // A tab becomes a space inside the word, so the line cannot break there; other control
            // characters are dropped.
            word.push_back(cp == '\t' ? ' ' : cp);
        }
    }
    flush_word();

    float block_h = pixel_height_ * float(lines.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        float pen = -width_of(lines[li]) / 2;
        // The block is centred on y = 0 with y up. Two lines of 48 reach from 48 to -48, so with
        // an ascent of 38 the baselines lie at 10 and -38.
        float baseline = block_h / 2 - ascent_ - pixel_height_ * float(li);
        for (unsigned cp : lines[li]) {
            const Glyph& g = glyph(cp);
            float w = g.x1 - g.x0, h = g.y1 - g.y0;
            if (w > 0 && h > 0) {
                float x0 = pen + g.xoff;
                // yoff counts downwards from the baseline, so -30 puts the top 30 above it. Atlas
                // rows also run downwards, which is why v0 belongs to the quad's upper edge, y1.
                float top = baseline - g.yoff;
                out.push_back({x0, top - h, x0 + w, top, g.x0 / float(atlas_w_), g.y0 / float(atlas_h_),
                               g.x1 / float(atlas_w_), g.y1 / float(atlas_h_)});
            }
            pen += g.advance;
        }
    }
    return out;
}

}  // namespace sc

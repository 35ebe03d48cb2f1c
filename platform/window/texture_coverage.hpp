#pragma once
// Where an image is see-through, solid or in between, on a coarse grid of
// cells, so that a sprite draws nothing where its image is empty and draws
// without blending where it is solid (a software rasteriser then skips
// whatever a solid part covers wholly). Most of the game's art is a shape
// on a clear ground: a hill strip is clear above its ridge and solid below
// it, a pebble strip is clear but for its pebbles.
//
// A cell is classed by its own texels and those one texel around it (the
// far edge of the image counting as next to the near one), which are all
// that bilinear filtering can read for a point inside the cell, wrapping or
// clamped. So a point in an empty cell samples nothing but clear texels and
// one in a solid cell nothing but solid ones.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sc {

enum class Cover : uint8_t { Empty, Mixed, Opaque };

class TextureCoverage {
public:
    // A rectangle of cells of one class: columns [c0, c1), rows [r0, r1)
    // (row 0 at the image's first, top, row).
    struct Rect {
        int c0, c1, r0, r1;
        Cover cover;
    };

    // Unknown: one mixed cell.
    TextureCoverage() = default;
    // Of `width` x `height` RGBA texels (straight or premultiplied, only
    // alpha is read), at most `max_cells` cells a side, each at least
    // `min_cell` texels.
    static TextureCoverage of(const uint8_t* rgba, int width, int height, int max_cells = 32, int min_cell = 8);

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    Cover at(int col, int row) const { return cells_[size_t(row) * size_t(cols_) + size_t(col)]; }
    // Every texel solid / clear.
    bool opaque() const { return uniform_ == Cover::Opaque; }
    bool empty() const { return uniform_ == Cover::Empty; }
    // Every cell of one class: nothing to gain from drawing it in parts.
    bool uniform() const { return uniform_all_; }
    // Texture coordinate of column c's left edge / row r's top edge (c = cols(): 1).
    float u(int c) const { return c >= cols_ ? 1.0f : float(c * cell_w_) / float(width_); }
    float v(int r) const { return r >= rows_ ? 1.0f : float(r * cell_h_) / float(height_); }
    // The cells that draw anything, as few rectangles as a greedy merge
    // finds: the solid ones first, then the mixed.
    const std::vector<Rect>& rects() const { return rects_; }

private:
    void merge();

    int width_ = 1, height_ = 1, cell_w_ = 1, cell_h_ = 1, cols_ = 1, rows_ = 1;
    Cover uniform_ = Cover::Mixed;   // the class of every texel, or Mixed
    bool uniform_all_ = true;
    std::vector<Cover> cells_{Cover::Mixed};
    std::vector<Rect> rects_{{0, 1, 0, 1, Cover::Mixed}};
};

}  // namespace sc

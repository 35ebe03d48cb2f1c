/*
 * Reduces an image's alpha to a grid of classed cells, then joins the cells into rectangles. of
 * first scans the whole image, and only a mixed one gets a real grid; both paths end in merge,
 * which needs cells_, cols_ and rows_ already set. The helpers pass a running lowest and highest
 * alpha, from which class_of picks the class.
 */
#include "platform/window/texture_coverage.hpp"

#include <algorithm>

namespace sc {

namespace {

// Smallest and largest alpha over texel columns [x0, x1) of row y, the
// columns taken modulo the width.
void alpha_range(const uint8_t* rgba, int width, int y, int x0, int x1, uint8_t& lo, uint8_t& hi) {
    const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
    for (int x = x0; x < x1; ++x) {
        // Wraps once in either direction, so x must stay within one width of the image: -1 reads
        // the last column and width reads the first.
        int xi = x < 0 ? x + width : (x >= width ? x - width : x);
        uint8_t a = row[size_t(xi) * 4 + 3];
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
}

Cover class_of(uint8_t lo, uint8_t hi) {
    if (hi == 0) return Cover::Empty;
    if (lo == 255) return Cover::Opaque;
    return Cover::Mixed;
}

}  // namespace

TextureCoverage TextureCoverage::of(const uint8_t* rgba, int width, int height, int max_cells, int min_cell) {
    TextureCoverage c;
    if (!rgba || width <= 0 || height <= 0) return c;
    c.width_ = width;
    c.height_ = height;
    uint8_t lo = 255, hi = 0;
    for (int y = 0; y < height; ++y) alpha_range(rgba, width, y, 0, width, lo, hi);
    c.uniform_ = class_of(lo, hi);
    // One cell covers the whole image here, with cols_ and rows_ left at their default of 1.
    if (c.uniform_ != Cover::Mixed) {
        c.cells_ = {c.uniform_};
        c.cell_w_ = width;
        c.cell_h_ = height;
        c.merge();
        return c;
    }
    max_cells = std::max(max_cells, 1);
    min_cell = std::max(min_cell, 1);
    // Rounds up so the cell limit holds: width 100 with 32 cells gives 4, raised to the minimum of
    // 8. That makes 13 columns, the last only 4 texels wide.
    c.cell_w_ = std::min(width, std::max(min_cell, (width + max_cells - 1) / max_cells));
    c.cell_h_ = std::min(height, std::max(min_cell, (height + max_cells - 1) / max_cells));
    c.cols_ = (width + c.cell_w_ - 1) / c.cell_w_;
    c.rows_ = (height + c.cell_h_ - 1) / c.cell_h_;
    c.cells_.assign(size_t(c.cols_) * size_t(c.rows_), Cover::Mixed);
    for (int r = 0; r < c.rows_; ++r) {
        // Adds the one-texel border: with 8-texel cells, row 1 reads texel rows 7 to 16, as y1 is
        // exclusive.
        int y0 = r * c.cell_h_ - 1, y1 = std::min(height, (r + 1) * c.cell_h_) + 1;
        for (int col = 0; col < c.cols_; ++col) {
            int x0 = col * c.cell_w_ - 1, x1 = std::min(width, (col + 1) * c.cell_w_) + 1;
            uint8_t clo = 255, chi = 0;
            for (int y = y0; y < y1; ++y) {
                int yi = y < 0 ? y + height : (y >= height ? y - height : y);
                alpha_range(rgba, width, yi, std::max(x0, -width), std::min(x1, 2 * width), clo, chi);
                // The lowest alpha only falls and the highest only rises, so further rows cannot
                // change this class.
                if (chi > 0 && clo < 255) break;   // mixed already
            }
            c.cells_[size_t(r) * size_t(c.cols_) + size_t(col)] = class_of(clo, chi);
        }
    }
    c.merge();
    return c;
}

void TextureCoverage::merge() {
    rects_.clear();
    uniform_all_ = std::all_of(cells_.begin(), cells_.end(), [&](Cover k) { return k == cells_.front(); });
    // Empty cells are not looked for, so a wholly clear image ends with no rectangles.
    for (Cover want : {Cover::Opaque, Cover::Mixed}) {
        std::vector<Rect> open;   // rectangles that reach the row above
        for (int r = 0; r < rows_; ++r) {
            std::vector<Rect> next;
            for (int col = 0; col < cols_;) {
                if (at(col, r) != want) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < cols_ && at(end, r) == want) ++end;
                // A run extends a rectangle from the row above only if both column ends match; a
                // run one column wider starts a new one.
                auto grown = std::find_if(open.begin(), open.end(), [&](const Rect& o) { return o.c0 == col && o.c1 == end; });
                if (grown != open.end()) {
                    grown->r1 = r + 1;
                    next.push_back(*grown);
                    // Taking it out of open leaves there only the rectangles that did not continue
                    // into this row.
                    open.erase(grown);
                } else {
                    next.push_back({col, end, r, r + 1, want});
                }
                col = end;
            }
            rects_.insert(rects_.end(), open.begin(), open.end());   // these stop here
            open = std::move(next);
        }
        // Rectangles that reach the bottom row are still open after the loop and are stored here.
        rects_.insert(rects_.end(), open.begin(), open.end());
    }
}

}  // namespace sc

#pragma once
// Gathers the rectangles of a frame that must be drawn again into a few
// boxes: as few pixels as will do, without so many boxes that each one's
// own cost (a clear, a pass over the quads, its draw calls) outweighs the
// pixels it saves. Things that move apart from each other (a sun, a title,
// a button, confetti) keep boxes of their own instead of one box around
// all of them that covers most of the screen.
//
// Works on a grid of cells over a w x h pixel area: the marked cells, as
// boxes of the same runs of columns in rows one above the other, and then
// the pair of boxes whose joining adds the fewest pixels joined until few
// enough are left (and while joining costs less than a box). Every marked pixel lies in
// some box; boxes do not overlap; each lies inside the area.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sc {

class DirtyBoxes {
public:
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // pixels [x0, x1) x [y0, y1)
        int64_t area() const { return int64_t(x1 - x0) * (y1 - y0); }
    };

    // Clears the marks for an area of w x h pixels, in cells of `cell` x
    // `cell` pixels from its corner (0, 0): a box is made of whole cells,
    // cut to the area.
    void reset(int w, int h, int cell);
    // Marks the pixels [x0, x1) x [y0, y1), cut to the area.
    void mark(int x0, int y0, int x1, int y1);
    // The boxes covering every marked pixel (none when nothing is marked).
    const std::vector<Box>& boxes();

    static constexpr size_t kMaxBoxes = 16;
    // What a box costs beyond its pixels, in pixels: two boxes closer than
    // this are drawn as one.
    static constexpr int64_t kBoxCost = 4096;

private:
    int w_ = 0, h_ = 0, cell_ = 1, cols_ = 0, rows_ = 0;
    std::vector<uint8_t> cells_;
    struct Run {
        int c0, c1;   // cells [c0, c1) of a row
        size_t box;
    };
    std::vector<Run> open_, below_;
    std::vector<Box> boxes_;
    bool any_ = false;
};

}  // namespace sc

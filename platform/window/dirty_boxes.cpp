#include "platform/window/dirty_boxes.hpp"

#include <algorithm>

namespace sc {

namespace {

using Box = DirtyBoxes::Box;

Box joined(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Joins every box that overlaps another, until none does.
void join_overlapping(std::vector<Box>& boxes) {
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (overlap(boxes[i], boxes[j])) {
                    boxes[i] = joined(boxes[i], boxes[j]);
                    boxes[j] = boxes.back();
                    boxes.pop_back();
                    again = true;
                    --j;
                }
    }
}

}  // namespace

void DirtyBoxes::reset(int w, int h, int cell) {
    w_ = std::max(w, 0);
    h_ = std::max(h, 0);
    cell_ = std::max(cell, 1);
    cols_ = (w_ + cell_ - 1) / cell_;
    rows_ = (h_ + cell_ - 1) / cell_;
    cells_.assign(size_t(cols_) * size_t(rows_), 0);
    boxes_.clear();
    any_ = false;
}

void DirtyBoxes::mark(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w_);
    y1 = std::min(y1, h_);
    if (x1 <= x0 || y1 <= y0) return;
    any_ = true;
    const int c0 = x0 / cell_, c1 = (x1 - 1) / cell_, r0 = y0 / cell_, r1 = (y1 - 1) / cell_;
    for (int r = r0; r <= r1; ++r) std::fill_n(&cells_[size_t(r) * size_t(cols_) + size_t(c0)], c1 - c0 + 1, 1);
}

const std::vector<DirtyBoxes::Box>& DirtyBoxes::boxes() {
    boxes_.clear();
    if (!any_) return boxes_;
    // The runs of marked cells in each row, a run that spans the same
    // columns as one in the row below growing that one's box; on a grid made
    // coarser (a cell for each 2 x 2 of the one before) while there are too
    // many of them to join pair by pair.
    std::vector<uint8_t> grid = cells_;
    int cols = cols_, rows = rows_, cell = cell_;
    for (;;) {
        boxes_.clear();
        open_.clear();
        for (int r = 0; r < rows; ++r) {
            below_.swap(open_);
            open_.clear();
            size_t k = 0;   // the runs of the row below, left to right
            for (int c = 0; c < cols;) {
                if (!grid[size_t(r) * size_t(cols) + size_t(c)]) {
                    ++c;
                    continue;
                }
                const int c0 = c;
                while (c < cols && grid[size_t(r) * size_t(cols) + size_t(c)]) ++c;
                while (k < below_.size() && below_[k].c0 < c0) ++k;
                size_t box;
                if (k < below_.size() && below_[k].c0 == c0 && below_[k].c1 == c) {
                    box = below_[k].box;
                    boxes_[box].y1 = std::min((r + 1) * cell, h_);
                } else {
                    box = boxes_.size();
                    boxes_.push_back({c0 * cell, r * cell, std::min(c * cell, w_), std::min((r + 1) * cell, h_)});
                }
                open_.push_back({c0, c, box});
            }
        }
        if (boxes_.size() <= 4 * kMaxBoxes || (cols == 1 && rows == 1)) break;
        const int ncols = (cols + 1) / 2, nrows = (rows + 1) / 2;
        std::vector<uint8_t> coarse(size_t(ncols) * size_t(nrows), 0);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                if (grid[size_t(y) * size_t(cols) + size_t(x)]) coarse[size_t(y / 2) * size_t(ncols) + size_t(x / 2)] = 1;
        grid.swap(coarse);
        cols = ncols, rows = nrows, cell *= 2;
    }
    join_overlapping(boxes_);
    // Then the cheapest joins, while there are too many boxes or a join adds
    // fewer pixels than a box costs.
    while (boxes_.size() > 1) {
        size_t bi = 0, bj = 0;
        int64_t best = 0;
        bool found = false;
        for (size_t i = 0; i < boxes_.size(); ++i)
            for (size_t j = i + 1; j < boxes_.size(); ++j) {
                int64_t added = joined(boxes_[i], boxes_[j]).area() - boxes_[i].area() - boxes_[j].area();
                if (!found || added < best) best = added, bi = i, bj = j, found = true;
            }
        if (boxes_.size() <= kMaxBoxes && best >= kBoxCost) break;
        boxes_[bi] = joined(boxes_[bi], boxes_[bj]);
        boxes_[bj] = boxes_.back();
        boxes_.pop_back();
        join_overlapping(boxes_);
    }
    return boxes_;
}

}  // namespace sc

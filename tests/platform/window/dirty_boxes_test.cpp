/*
 * Marks rectangles on a 1280x720 area and checks the boxes that come back against fixed rules and
 * against budgets for count and area. A table of patterns runs at three cell sizes, each time on a
 * fresh object taken through reset, mark and boxes in that order. A second test resets one object
 * between two marks to show that nothing carries over.
 */
#include "platform/window/dirty_boxes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sc {
namespace {

using Box = DirtyBoxes::Box;

struct Pattern {
    const char* name;
    std::vector<Box> marks;
    size_t most_boxes;       // at most this many boxes
    // Tight enough to reject a single box around the L shape: its marks cover 30400 of 921600
    // pixels, a share of 0.033, while their bounding square would take 0.174 against a limit of
    // 0.06.
    double most_share;       // of the area drawn again, at most
};

std::vector<Box> confetti(int n) {
    std::vector<Box> out;
    for (int i = 0; i < n; ++i) {
        // x stays below 1260 and y below 700, so a piece ends by 1273 and 708 at the latest and
        // none is cut by the area.
        int x = (i * 397) % 1260, y = (i * 211) % 700;
        out.push_back({x, y, x + 14, y + 9});
    }
    return out;
}

// Every marked pixel lies in a box, no two boxes overlap, each lies inside
// the area, and things apart keep boxes of their own.
TEST(DirtyBoxes, CoverEveryMarkWithFewBoxesThatKeepWhatMovesApartApart) {
    const int w = 1280, h = 720;
    const std::vector<Pattern> patterns = {
        {"nothing", {}, 0, 0},
        {"one small thing", {{100, 100, 140, 130}}, 1, 0.003},
        {"two far corners", {{0, 0, 60, 60}, {1200, 650, 1280, 720}}, 2, 0.02},
        {"sun, title and button", {{1041, 509, 1213, 704}, {295, 360, 802, 613}, {434, 58, 663, 287}}, 3, 0.3},
        {"an L shape", {{100, 100, 500, 140}, {100, 140, 140, 500}}, 2, 0.06},
        {"a band across", {{0, 600, 1280, 720}}, 1, 0.17},
        {"confetti all over", confetti(150), DirtyBoxes::kMaxBoxes, 1},
        {"overlapping", {{100, 100, 300, 300}, {200, 200, 400, 400}, {390, 390, 420, 420}}, 4, 0.12},
        {"cut to the area", {{-50, -50, 20, 20}, {1270, 700, 1400, 800}}, 2, 0.0015},
        {"everything", {{-10, -10, 2000, 2000}}, 1, 1},
    };
    for (int cell : {1, 8, 64}) {
        for (const Pattern& p : patterns) {
            SCOPED_TRACE(std::string(p.name) + ", cells of " + std::to_string(cell));
            DirtyBoxes d;
            d.reset(w, h, cell);
            for (const Box& m : p.marks) d.mark(m.x0, m.y0, m.x1, m.y1);
            const std::vector<Box>& boxes = d.boxes();
            EXPECT_LE(boxes.size(), p.most_boxes);
            int64_t area = 0;
            for (size_t i = 0; i < boxes.size(); ++i) {
                const Box& b = boxes[i];
                EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= w && b.y1 <= h && b.x0 < b.x1 && b.y0 < b.y1);
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const Box& c = boxes[j];
                    // Edges are half-open, so boxes that only touch, such as two meeting at y =
                    // 140, do not count as overlapping.
                    EXPECT_FALSE(b.x0 < c.x1 && c.x0 < b.x1 && b.y0 < c.y1 && c.y0 < b.y1) << i << " and " << j;
                }
                area += b.area();
            }
            EXPECT_LE(double(area) / (double(w) * h), p.most_share + (cell == 64 ? 0.1 : 0.0));
            // Each corner pixel of each mark (cut to the area) lies in a box.
            for (const Box& m : p.marks) {
                int x0 = std::max(m.x0, 0), y0 = std::max(m.y0, 0), x1 = std::min(m.x1, w), y1 = std::min(m.y1, h);
                if (x1 <= x0 || y1 <= y0) continue;
                // The step lands on the first and last pixel: a height of 40 visits y0 and y0 +
                // 39. At a height of 1 the step would be 0 and the loop endless without the max.
                for (int y = y0; y < y1; y += std::max(1, (y1 - y0 - 1)))
                    for (int x = x0; x < x1; x += std::max(1, (x1 - x0 - 1))) {
                        bool in = false;
                        for (const Box& b : boxes) in = in || (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1);
                        EXPECT_TRUE(in) << "pixel " << x << ", " << y;
                    }
            }
        }
    }
}

// Marks left from one frame never reach the next.
TEST(DirtyBoxes, ResetForgetsTheMarksBefore) {
    DirtyBoxes d;
    d.reset(640, 480, 8);
    d.mark(10, 10, 20, 20);
    ASSERT_EQ(d.boxes().size(), 1u);
    d.reset(640, 480, 8);
    EXPECT_TRUE(d.boxes().empty());
    d.mark(600, 400, 610, 410);
    ASSERT_EQ(d.boxes().size(), 1u);
    // 600 is a cell edge (75 x 8) and 592 leaves one cell to spare; a box stretched back to the
    // old mark at 10 would fail.
    EXPECT_GE(d.boxes()[0].x0, 592);
}

}  // namespace
}  // namespace sc

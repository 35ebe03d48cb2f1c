// Where an image is clear, solid or in between, cell by cell: what bilinear
// filtering can read for a point in a cell decides its class, and the
// rectangles handed to the renderer cover exactly the cells that draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/window/texture_coverage.hpp"

namespace sc {
namespace {

// A w x h image whose alpha at (x, y) (y = 0 the first row) is alpha(x, y).
std::vector<uint8_t> image(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 90);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = alpha(x, y);
    return px;
}

// Every cell the rectangles name, once each, and the class each gives it.
void expect_rects_cover_the_cells_that_draw(const TextureCoverage& c) {
    std::vector<int> seen(size_t(c.cols() * c.rows()), 0);
    bool mixed_seen = false;
    for (const TextureCoverage::Rect& r : c.rects()) {
        ASSERT_TRUE(r.c0 < r.c1 && r.r0 < r.r1 && r.c1 <= c.cols() && r.r1 <= c.rows());
        if (r.cover == Cover::Mixed) mixed_seen = true;
        else EXPECT_FALSE(mixed_seen) << "the solid rectangles come first";
        for (int row = r.r0; row < r.r1; ++row)
            for (int col = r.c0; col < r.c1; ++col) {
                EXPECT_EQ(c.at(col, row), r.cover) << col << "," << row;
                ++seen[size_t(row * c.cols() + col)];
            }
    }
    for (int row = 0; row < c.rows(); ++row)
        for (int col = 0; col < c.cols(); ++col)
            EXPECT_EQ(seen[size_t(row * c.cols() + col)], c.at(col, row) == Cover::Empty ? 0 : 1) << col << "," << row;
}

TEST(TextureCoverage, AWhollySolidOrClearImageIsOneClass) {
    auto solid = image(40, 30, [](int, int) { return uint8_t(255); });
    TextureCoverage s = TextureCoverage::of(solid.data(), 40, 30);
    EXPECT_TRUE(s.opaque());
    EXPECT_TRUE(s.uniform());
    ASSERT_EQ(s.rects().size(), 1u);
    EXPECT_EQ(s.rects()[0].cover, Cover::Opaque);

    auto clear = image(40, 30, [](int, int) { return uint8_t(0); });
    TextureCoverage e = TextureCoverage::of(clear.data(), 40, 30);
    EXPECT_TRUE(e.empty());
    EXPECT_TRUE(e.rects().empty());

    // One texel short of solid is not solid; no pixels at all, nothing known.
    solid[(7 * 40 + 3) * 4 + 3] = 254;
    EXPECT_FALSE(TextureCoverage::of(solid.data(), 40, 30).opaque());
    TextureCoverage unknown = TextureCoverage::of(nullptr, 0, 0);
    EXPECT_FALSE(unknown.opaque());
    EXPECT_FALSE(unknown.empty());
    ASSERT_EQ(unknown.rects().size(), 1u);
    EXPECT_EQ(unknown.rects()[0].cover, Cover::Mixed);
}

TEST(TextureCoverage, AStripClearAboveAndSolidBelowIsMixedOnlyWhereFilteringReadsBoth) {
    // 64 x 64 in 8 x 8 cells; rows 0-27 clear, 28-63 solid.
    auto px = image(64, 64, [](int, int y) { return uint8_t(y < 28 ? 0 : 255); });
    TextureCoverage c = TextureCoverage::of(px.data(), 64, 64, 8, 8);
    ASSERT_EQ(c.cols(), 8);
    ASSERT_EQ(c.rows(), 8);
    EXPECT_FALSE(c.uniform());
    EXPECT_FLOAT_EQ(c.u(2), 0.25f);
    EXPECT_FLOAT_EQ(c.v(8), 1.0f);
    const Cover want[8] = {
        Cover::Mixed,    // rows 0-7: the last row (solid) is next to the first
        Cover::Empty,  Cover::Empty,
        Cover::Mixed,    // rows 24-31 hold the edge
        Cover::Opaque, Cover::Opaque, Cover::Opaque,
        Cover::Mixed,    // rows 56-63: next to the first row (clear)
    };
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) EXPECT_EQ(c.at(col, row), want[row]) << col << "," << row;
    // Solid rows 32-55 as one rectangle, and the mixed rows as few as their shape allows.
    ASSERT_FALSE(c.rects().empty());
    const TextureCoverage::Rect& first = c.rects()[0];
    EXPECT_EQ(first.cover, Cover::Opaque);
    EXPECT_EQ(first.c0, 0);
    EXPECT_EQ(first.c1, 8);
    EXPECT_EQ(first.r0, 4);
    EXPECT_EQ(first.r1, 7);
    EXPECT_EQ(c.rects().size(), 4u);
    expect_rects_cover_the_cells_that_draw(c);
}

TEST(TextureCoverage, OneSolidTexelMarksItsCellAndTheCellsWhoseBorderItIsOn) {
    struct Case {
        int x, y;
        std::vector<std::pair<int, int>> mixed;   // cells (col, row)
    } cases[] = {
        {12, 12, {{1, 1}}},                                  // inside a cell
        {8, 12, {{0, 1}, {1, 1}}},                           // on a cell's first column
        {15, 15, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},          // a corner: four cells
        {0, 0, {{0, 0}, {3, 0}, {0, 3}, {3, 3}}},            // the image's corner, wrapping
    };
    for (const Case& k : cases) {
        auto px = image(32, 32, [&](int x, int y) { return uint8_t(x == k.x && y == k.y ? 255 : 0); });
        TextureCoverage c = TextureCoverage::of(px.data(), 32, 32, 4, 8);
        ASSERT_EQ(c.cols(), 4);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                bool is_mixed = std::find(k.mixed.begin(), k.mixed.end(), std::pair{col, row}) != k.mixed.end();
                EXPECT_EQ(c.at(col, row), is_mixed ? Cover::Mixed : Cover::Empty)
                    << "texel " << k.x << "," << k.y << " cell " << col << "," << row;
            }
        expect_rects_cover_the_cells_that_draw(c);
    }
}

TEST(TextureCoverage, CellsFitImagesOfAnyShape) {
    // Narrow, odd-sized and large images: cells at least the minimum, at most the
    // maximum a side, the last one short.
    struct Case {
        int w, h, cols, rows;
    } cases[] = {{3, 1080, 1, 32}, {504, 216, 32, 27}, {7, 5, 1, 1}, {100, 9, 13, 2}};
    for (const Case& k : cases) {
        auto px = image(k.w, k.h, [](int x, int y) { return uint8_t((x * 7 + y * 3) % 5 == 0 ? 255 : (x + y) % 3 ? 0 : 128); });
        TextureCoverage c = TextureCoverage::of(px.data(), k.w, k.h);
        EXPECT_EQ(c.cols(), k.cols) << k.w << "x" << k.h;
        EXPECT_EQ(c.rows(), k.rows) << k.w << "x" << k.h;
        EXPECT_FLOAT_EQ(c.u(c.cols()), 1.0f);
        expect_rects_cover_the_cells_that_draw(c);
    }
}

}  // namespace
}  // namespace sc

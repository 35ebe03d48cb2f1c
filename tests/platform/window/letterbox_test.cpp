// The letterboxed view: the largest 16:9 rectangle centred in any window,
// and window points mapped to engine screen pixels through it.

#include <gtest/gtest.h>

#include "platform/window/letterbox.hpp"

namespace sc {
namespace {

TEST(Letterbox, FitsTheLargestCentredViewOfTheEngineShape) {
    struct Case {
        int w, h;
        int x, y, vw, vh;
    } cases[] = {
        {1280, 720, 0, 0, 1280, 720},     // exact
        {1920, 720, 320, 0, 1280, 720},   // too wide: bars left and right
        {1280, 1024, 0, 152, 1280, 720},  // too tall: bars top and bottom
        {1281, 720, 0, 0, 1280, 720},     // an odd pixel goes to the bar
        {0, 0, 0, 0, 0, 0},               // minimised
    };
    for (const Case& c : cases) {
        Letterbox v(c.w, c.h, 1920, 1080);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(v.x(), c.x);
        EXPECT_EQ(v.y(), c.y);
        EXPECT_EQ(v.width(), c.vw);
        EXPECT_EQ(v.height(), c.vh);
        EXPECT_EQ(v.gl_y(), c.h - c.y - c.vh);
    }
}

TEST(Letterbox, MapsWindowPointsToEnginePixelsWithYUp) {
    Letterbox v(1920, 720, 1920, 1080);   // view 1280x720 at x 320
    Vec2 top_left = v.to_engine(320, 0);
    EXPECT_FLOAT_EQ(top_left.x, 0);
    EXPECT_FLOAT_EQ(top_left.y, 1080);
    Vec2 centre = v.to_engine(960, 360);
    EXPECT_FLOAT_EQ(centre.x, 960);
    EXPECT_FLOAT_EQ(centre.y, 540);
    Vec2 bottom_right = v.to_engine(1600, 720);
    EXPECT_FLOAT_EQ(bottom_right.x, 1920);
    EXPECT_FLOAT_EQ(bottom_right.y, 0);
    // A point in the left bar lies outside the engine's screen.
    EXPECT_LT(v.to_engine(100, 360).x, 0);
    EXPECT_FLOAT_EQ(v.engine_per_pixel(), 1.5f);
}

TEST(Letterbox, EmptyWindowMapsEverythingToTheOrigin) {
    Letterbox v(0, 0, 1920, 1080);
    Vec2 p = v.to_engine(10, 10);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

}  // namespace
}  // namespace sc

namespace sc {
namespace {

// A window takes the whole of any shape from 4:3 to 21:9 and the nearest of
// those, centred, beyond; its engine screen is the view's own size.
TEST(Letterbox, FillTakesTheWholeWindowFrom4to3To21to9) {
    struct Case {
        int w, h;
        int x, y, vw, vh;
    } cases[] = {
        {1440, 1080, 0, 0, 1440, 1080},   // 4:3 tablet
        {1920, 1080, 0, 0, 1920, 1080},
        {2400, 1080, 0, 0, 2400, 1080},   // 20:9 phone
        {2520, 1080, 0, 0, 2520, 1080},   // 21:9
        {3240, 1080, 360, 0, 2520, 1080}, // 3:1: bars beyond 21:9
        {1080, 1080, 0, 135, 1080, 810},  // square: bars beyond 4:3
        {0, 0, 0, 0, 1, 1},               // minimised: one pixel, no division by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Letterbox v = Letterbox::fill(c.w, c.h);
        EXPECT_EQ(v.x(), c.x);
        EXPECT_EQ(v.y(), c.y);
        EXPECT_EQ(v.width(), c.vw);
        EXPECT_EQ(v.height(), c.vh);
        EXPECT_EQ(v.logical_width(), c.vw);
        EXPECT_EQ(v.logical_height(), c.vh);
    }
    // The window's corners are the engine screen's corners.
    Letterbox v = Letterbox::fill(2400, 1080);
    EXPECT_EQ(v.to_engine(0, 0), (Vec2{0, 1080}));
    EXPECT_EQ(v.to_engine(2400, 1080), (Vec2{2400, 0}));
}

}  // namespace
}  // namespace sc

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

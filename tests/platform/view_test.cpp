// How a camera's view fills screens of every shape, what the outer view
// holds, and the world-to-screen mapping that follows it.

#include <gtest/gtest.h>

#include "platform/engine/view.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

TEST(View, KeepsTheDesignAreaAndGrowsTheLongerWay) {
    struct Case {
        double w, h, half_w, half_h;
    } cases[] = {
        {1440, 1080, 80.0 / 9, 20.0 / 3},   // 4:3: taller
        {1920, 1080, 80.0 / 9, 5},          // 16:9: the design area
        {2400, 1080, 100.0 / 9, 5},         // 20:9: wider
        {2520, 1080, 35.0 / 3, 5},          // 21:9
        {0, 0, 80.0 / 9, 5},                // no screen yet: the design area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ViewExtent e = view_extent(5, c.w, c.h);
        EXPECT_NEAR(e.half_w, c.half_w, 1e-9);
        EXPECT_NEAR(e.half_h, c.half_h, 1e-9);
    }
}

TEST(View, TheOuterViewIsTheWidestAndTheTallestTogether) {
    Vec2 cam{10, -3};
    auto in = [&](float x0, float y0, float x1, float y1) { return in_outer_view(cam, 5, {x0, y0}, {x1, y1}); };
    EXPECT_TRUE(in(20, -3, 25, -2));          // seen at 21:9 (right edge 21.67)
    EXPECT_FALSE(in(21.7f, -3, 25, -2));      // just beyond it
    EXPECT_TRUE(in(9, 3, 10, 4));             // seen at 4:3 only (top edge 3.67)
    EXPECT_FALSE(in(9, 3.7f, 10, 4));
    EXPECT_FALSE(in(20, 3, 21, 4));           // the corner no screen shows
    EXPECT_FALSE(in(20, 20, 20.5f, 20.5f));   // a rod parked at (20, 20)
}

class ViewMapping : public test::EngineTest {};

// A 16:9 view at (10, -3), 8.89 x 5 either way, framing boxes: widened by
// the least factor, moved across the least way, the box's lower edge on the
// view's; half way there at weight 0.5.
TEST(View, AFrameWidensAndMovesTheViewTheLeastWayToShowTheBoxWhole) {
    struct Case {
        const char* what;
        Vec2 min, max;
        float weight;
        ViewRect want;
    } cases[] = {
        {"inside: only down to the box's lower edge", {5, -6}, {15, 0}, 1, {10, -1, 80.0 / 9, 5}},
        {"too tall: widened, its shape kept", {8, -8}, {12, 4}, 1, {10, -2, 6 * 16.0 / 9, 6}},
        {"too wide, off to the right: widened and moved across", {10, -8}, {30, -6}, 1,
         {20, -8 + 10 / (16.0 / 9), 10, 10 / (16.0 / 9)}},
        {"half way", {8, -8}, {12, 4}, 0.5f, {10, -2.5, (80.0 / 9 + 6 * 16.0 / 9) / 2, 5.5}},
        {"weight 0: the view as it is", {8, -8}, {12, 4}, 0, {10, -3, 80.0 / 9, 5}},
        {"an empty box: the view as it is", {12, 4}, {8, -8}, 1, {10, -3, 80.0 / 9, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewRect r = framed_view({10, -3, 80.0 / 9, 5}, c.min, c.max, c.weight);
        EXPECT_NEAR(r.x, c.want.x, 1e-6);
        EXPECT_NEAR(r.y, c.want.y, 1e-6);
        EXPECT_NEAR(r.half_w, c.want.half_w, 1e-6);
        EXPECT_NEAR(r.half_h, c.want.half_h, 1e-6);
    }
}

TEST_F(ViewMapping, WhatShowsIsTheVisibleSpritesOfTheActiveHierarchy) {
    ASSERT_TRUE(load_fixture("truck", R"({"objects": [
      {"name": "truck", "position": [10, 0, 0], "children": [
        {"name": "body", "position": [-2, 0, 0], "sprite": {"size": [2, 1]}},
        {"name": "button", "position": [3, 0, 0], "sprite": {"enabled": false, "size": [4, 4]}},
        {"name": "mud", "position": [5, 0, 0], "sprite": {"size": [4, 4], "color": [1, 1, 1, 0]}}]}]})"))
        << engine.last_load_error();
    Bounds b = shown_bounds(*engine.find("truck"));
    ASSERT_FALSE(b.empty);
    EXPECT_FLOAT_EQ(b.min.x, 7);
    EXPECT_FLOAT_EQ(b.max.x, 9);
    EXPECT_TRUE(shown_bounds(*engine.find("button")).empty) << "a switched-off sprite draws nothing";
    EXPECT_TRUE(shown_bounds(*engine.find("mud")).empty) << "nor does a transparent one";
    engine.find("body")->set_active(false);
    EXPECT_TRUE(shown_bounds(*engine.find("truck")).empty);
}

TEST_F(ViewMapping, ScreenCornersAreTheViewsCornersAtEveryShape) {
    ASSERT_TRUE(load_fixture("cam", R"({"objects": [
      {"name": "cam", "tag": "MainCamera", "position": [2, 1, -10], "camera": {"size": 5}}]})"));
    engine.set_screen_size(2520, 1080);
    Vec3 a = engine.screen_to_world({0, 0, 10});
    Vec3 b = engine.screen_to_world({2520, 1080, 10});
    EXPECT_NEAR(a.x, 2 - 35.0f / 3, 1e-4);
    EXPECT_NEAR(a.y, -4, 1e-5);
    EXPECT_NEAR(b.x, 2 + 35.0f / 3, 1e-4);
    EXPECT_NEAR(b.y, 6, 1e-5);
    engine.set_screen_size(1440, 1080);
    a = engine.screen_to_world({0, 0, 10});
    EXPECT_NEAR(a.x, 2 - 80.0f / 9, 1e-4);
    EXPECT_NEAR(a.y, 1 - 20.0f / 3, 1e-4);
    // And back: a world point lands where it was pressed.
    Vec3 s = engine.world_to_screen({5, 3, 0});
    Vec3 w = engine.screen_to_world({s.x, s.y, 10});
    EXPECT_NEAR(w.x, 5, 1e-4);
    EXPECT_NEAR(w.y, 3, 1e-4);
}

}  // namespace
}  // namespace sc

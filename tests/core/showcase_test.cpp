// The finished work shown whole: the view eases out to the box, holds it and
// eases back, while the camera itself stays where the scene put it.

#include <gtest/gtest.h>

#include "core/showcase.hpp"
#include "platform/engine/components.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

class ShowcaseTest : public test::EngineTest {};

TEST_F(ShowcaseTest, TheViewFramesTheWorkHoldsItAndGoesBackWithTheCameraUnmoved) {
    ASSERT_TRUE(load_fixture("cam", R"({"objects": [
      {"name": "cam", "tag": "MainCamera", "position": [2, 1, -10], "camera": {"size": 5}}]})"))
        << engine.last_load_error();
    engine.set_screen_size(1920, 1080);
    GameObject* cam = engine.find("cam");
    auto corner = [&](float x, float y) { return engine.screen_to_world({x, y, 0}); };
    const Vec3 low0 = corner(0, 0);

    Showcase show;
    show.start(cam, {{0, -6}, {20, 6}});   // 20 x 12: a view 12 high at 16:9, its lower edge at -6
    auto run = [&](float s) {
        for (int i = 0, n = int(s * 60 + 0.5f); i < n; ++i) show.step(1.0f / 60);
    };
    run(Showcase::kEaseIn / 2);
    float half = cam->get<Camera>()->frame_weight;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    run(Showcase::kEaseIn / 2 + Showcase::kHold / 2);
    EXPECT_FLOAT_EQ(cam->get<Camera>()->frame_weight, 1);
    Vec3 low = corner(0, 0), high = corner(1920, 1080);
    EXPECT_NEAR(low.y, -6, 1e-4);
    EXPECT_NEAR(high.y, 6, 1e-4);
    EXPECT_LE(low.x, 0.0f + 1e-4f);
    EXPECT_GE(high.x, 20.0f - 1e-4f);
    EXPECT_EQ(cam->position(), (Vec3{2, 1, -10})) << "the camera itself stays";
    EXPECT_FLOAT_EQ(cam->get<Camera>()->ortho_size, 5);

    run(Showcase::kHold / 2 + Showcase::kEaseOut + 0.1f);
    EXPECT_FALSE(show.running());
    EXPECT_FLOAT_EQ(cam->get<Camera>()->frame_weight, 0);
    EXPECT_NEAR(corner(0, 0).x, low0.x, 1e-4);
    EXPECT_NEAR(corner(0, 0).y, low0.y, 1e-4);
}

}  // namespace
}  // namespace sc

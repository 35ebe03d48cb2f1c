// The scrolling background: the shared material's offset follows the game
// clock, every frame is logged, and the offset it found comes back when it
// is disabled.

#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.hpp"

namespace sc {
namespace {

// Both sprites use the "clouds" material but just "sky" carries the behaviour, so its writes land
// on the one offset they share. "collision" and its child "spark" are there to show that their
// particles are playing after the first frame.
const std::string kScene = R"({"objects": [
    {"name": "sky", "sprite": {"image": "site_sky", "material": "clouds"},
     "behaviours": [{"class": "bgScrollling", "speed": 0.25}]},
    {"name": "sky2", "sprite": {"image": "site_sky", "material": "clouds"}},
    {"name": "collision", "particles": {"loop": true}, "children": [
        {"name": "spark", "particles": {"loop": true}}]}]})";

class BgScrolllingTest : public test::EngineTest {};

TEST_F(BgScrolllingTest, TheSharedOffsetWrapsWithTheGameClockAndEveryFrameIsLogged) {
    // Both parts start away from zero, so putting the old offset back can be told apart from
    // clearing it, and the y of 0 seen later must have been written by the behaviour.
    engine.material("clouds").texture_offset = {0.3f, 0.7f};
    ASSERT_TRUE(load_fixture("sky", kScene));
    frames(1);
    EXPECT_TRUE(engine.find("collision")->particles().playing);
    EXPECT_EQ(engine.find("collision")->particles().order, 50);
    EXPECT_TRUE(engine.find("spark")->particles().playing);

    const size_t before = log.lines().size();
    seconds(5);  // 1.25 texture widths: wrapped
    const float x = engine.material("clouds").texture_offset.x;
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 1);
    // The expected value comes from the engine's clock rather than from the five seconds, because
    // the frame run before them counts too.
    EXPECT_NEAR(x, std::fmod(engine.time().time * 0.25f, 1.0f), 1e-6f);
    EXPECT_EQ(engine.material("clouds").texture_offset.y, 0);
    // Five seconds are 300 frames at 60 a second, with one line logged for each.
    EXPECT_EQ(log.lines().size() - before, 300u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(log.lines().back().rfind("X1 :", 0), 0u);

    engine.find("sky")->find_behaviour("bgScrollling")->set_enabled(false);
    EXPECT_EQ(engine.material("clouds").texture_offset, Vec2(0.3f, 0.7f));
    frames(10);
    EXPECT_EQ(engine.material("clouds").texture_offset, Vec2(0.3f, 0.7f));
}

}  // namespace
}  // namespace sc

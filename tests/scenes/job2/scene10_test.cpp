// Scene 10 on its real scene data: the water's end scale and a tap on the
// running pump.

#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

class Scene10Test : public test::SceneTest {
protected:
    Scene10Test() : SceneTest("scene10") {}
};

TEST_F(Scene10Test, TheWaterEndsExactlyAtItsScaleWhateverItStartedAtAndASecondTapDoesNothing) {
    run({"wait 0.1"});
    obj("Plane").set_local_scale({2.5f, 0.7f, 9});
    run({"tap motor", "wait 1"});
    EXPECT_FALSE(button_on("motor"));
    run({"tap motor", "wait 4.2"});
    EXPECT_EQ(obj("Plane").local_scale(), Vec3(11.14f, 3, 2.79f));
    EXPECT_EQ(GameManager::Instance().snd, 1);  // one cue
    EXPECT_FALSE(playing("water_pump"));
    EXPECT_TRUE(button_on("next"));
    run({"wait 2"});
    EXPECT_EQ(GameManager::Instance().snd, 1);
    expect_no_errors();
}

TEST_F(Scene10Test, NextLeavesAnOpenedJob3Open) {
    settings.set("level3_saves", 1);
    run({"wait 0.1", "tap motor", "wait 5.2", "tap next", "wait 0.2"});
    EXPECT_EQ(settings.get("level3_saves"), 1);
    EXPECT_EQ(engine.scene_name(), "scene1");
}

}  // namespace
}  // namespace sc

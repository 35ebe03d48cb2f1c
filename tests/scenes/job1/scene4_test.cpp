// Scene 4 on its real scene data: the sprayer's passes over the first wall
// part, for the cases the playthrough does not reach.

#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "platform/engine/behaviour.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

constexpr Vec3 kSprayerHome{5.49f, -3.69f, 0};

class Scene4Test : public test::SceneTest {
protected:
    Scene4Test() : SceneTest("scene4") {}

    // Layers 1 and 2, then the sprayer comes in beside "part1".
    void bring_sprayer() {
        run({"wait 1.1", "tap handle", "wait 0.8", "drag inst layer1", "wait 4", "tap handle", "wait 0.8",
             "drag inst layer2", "wait 6.2"});
        ASSERT_NE(obj("kandi").find_behaviour("drag4"), nullptr);
    }
    unsigned sprays() { return obj("spray").audio().plays; }
};

TEST_F(Scene4Test, APassCountsOnlyWhenTheSprayerEntersThePart) {
    bring_sprayer();
    EXPECT_EQ(obj("kandi").position(), kSprayerHome);
    run({"press kandi", "move part1 0.3", "move 0 -3 0.3", "move 2 -1.5 0.3", "move part1 0.3"});
    EXPECT_FLOAT_EQ(alpha("part1"), 0.07f);
    EXPECT_EQ(sprays(), 1u);
    run({"move 7 -2 0.3", "move part1 0.3"});  // out and back in
    EXPECT_FLOAT_EQ(alpha("part1"), 0.14f);
    run({"release", "wait 0.1"});
    EXPECT_EQ(obj("kandi").position(), kSprayerHome);
    EXPECT_EQ(alpha("Arrow"), 0);
    EXPECT_FLOAT_EQ(alpha("part1"), 0.14f);  // kept over a release
    run({"drag kandi part1 0.3", "wait 0.1"});
    EXPECT_FLOAT_EQ(alpha("part1"), 0.21f);
    EXPECT_EQ(sprays(), 3u);
}

// The entries are called as the physics step calls them.
TEST_F(Scene4Test, AWallPartCompletesOnTheSixteenthPassWithTheCueAndNoSpray) {
    bring_sprayer();
    Behaviour& sprayer = *obj("kandi").find_behaviour("colider4");
    GameObject& part = obj("part1");
    part.sprite().color = {1, 1, 1, 0};
    const unsigned before = sprays();
    const int cue = GameManager::Instance().snd;
    for (int i = 0; i < 15; ++i) sprayer.on_trigger_enter(part);
    EXPECT_FLOAT_EQ(alpha("part1"), 1.05f);
    EXPECT_EQ(sprays(), before + 15);
    EXPECT_EQ(GameManager::Instance().snd, cue);

    sprayer.on_trigger_enter(part);
    EXPECT_EQ(sprays(), before + 15);
    EXPECT_EQ(GameManager::Instance().snd, cue + 1);
    EXPECT_FALSE(part.collider().enabled);
    EXPECT_FALSE(obj("kandi").collider().enabled);
    EXPECT_EQ(alpha("Arrow"), 0);
    run({"wait 1.05"});  // step7 sends the sprayer away, step8 starts turn 3
    EXPECT_EQ(obj("kandi").position(), Vec3(4.47f, -9, 0));
    EXPECT_EQ(obj("kandi").find_behaviour("drag4"), nullptr);
    EXPECT_TRUE(logged("camera count:2"));
    expect_no_errors();
}

TEST_F(Scene4Test, OnlyLayersTaggedForCementTakeTheTrowel) {
    run({"wait 1.1", "tap handle", "wait 0.8"});
    obj("layer1").set_tag("tag1");
    run({"drag inst layer1", "wait 0.2"});
    EXPECT_FALSE(logged("sjasjd"));
    EXPECT_EQ(obj("inst").position(), Vec3(5.35f, -2.73f, 0));
    EXPECT_NE(obj("inst").find_behaviour("drag4"), nullptr);
}

}  // namespace
}  // namespace sc

// Scene 3 on its real scene data: the first turn's grip, trowel and mortar
// layer, for the cases the playthrough does not reach.

#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "platform/engine/behaviour.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

constexpr Vec3 kToolHome{3.01f, -2.35f, 0};

class Scene3Test : public test::SceneTest {
protected:
    Scene3Test() : SceneTest("scene3") {}

    // Turn 1 up to the trowel waiting to be carried onto "layer1".
    void arm_first_layer() { run({"wait 2.2", "tap handle", "wait 0.8"}); }
    Behaviour& zone(const std::string& name) { return *obj(name).find_behaviour("colider3"); }
};

TEST_F(Scene3Test, TheGripTakesOnePressATurn) {
    run({"wait 2.2", "tap handle", "wait 0.1", "tap handle", "wait 0.8"});
    EXPECT_EQ(GameManager::Instance().count, 1);
    EXPECT_TRUE(obj("layer1").collider().enabled);
    EXPECT_FALSE(obj("layer2").collider().enabled);
    EXPECT_FALSE(button_on("handle"));
}

TEST_F(Scene3Test, ATrowelLetGoShortOfTheLayerGoesHomeAndCanBeCarriedAgain) {
    arm_first_layer();
    run({"press inst", "move 4.5 -2.3 0.3", "release", "wait 0.1"});
    EXPECT_EQ(obj("inst").position(), kToolHome);
    EXPECT_TRUE(logged("Arrowssss"));
    EXPECT_EQ(alpha("Arrow"), 0);
    EXPECT_NE(obj("inst").find_behaviour("drag3"), nullptr);
    EXPECT_FALSE(logged("sjasjd"));

    run({"drag inst layer1", "wait 0.1"});
    EXPECT_TRUE(logged("sjasjd"));
    EXPECT_TRUE(logged("caling for animationS"));
    EXPECT_EQ(obj("inst").find_behaviour("drag3"), nullptr);
    EXPECT_EQ(obj("inst").position(), obj("layer1_rest").position());
    EXPECT_EQ(obj("handle").animator().state_name(), "leftwall");
    EXPECT_EQ(alpha("Arrow"), 1);  // stays over the layer until it is full
}

// The stays are called as the physics step calls them, one a step.
TEST_F(Scene3Test, ALayerFromAlphaZeroCompletesOnTheHundredAndFortyFourthStay) {
    arm_first_layer();
    run({"drag inst layer1"});
    obj("layer1").sprite().color = {1, 1, 1, 0};
    obj("cement").sprite().color = {1, 1, 1, 1};
    GameObject& tool = obj("inst");
    for (int i = 0; i < 143; ++i) zone("layer1").on_trigger_stay(tool);
    EXPECT_GT(alpha("layer1"), 1);
    EXPECT_LT(alpha("cement"), 0);
    EXPECT_TRUE(obj("layer1").collider().enabled);
    EXPECT_EQ(GameManager::Instance().snd, 0);

    zone("layer1").on_trigger_stay(tool);
    EXPECT_FALSE(obj("layer1").collider().enabled);
    EXPECT_FALSE(tool.collider().enabled);
    EXPECT_FALSE(obj("handle").animator().enabled);
    EXPECT_EQ(obj("handle").sprite().order, 21);
    EXPECT_EQ(obj("cement").sprite().order, 22);
    EXPECT_EQ(alpha("Arrow"), 0);
    EXPECT_EQ(GameManager::Instance().snd, 1);
    run({"wait 1.05"});  // step4 takes the trowel home, then the piece comes
    EXPECT_EQ(tool.position(), kToolHome);
    run({"wait 1.05"});
    EXPECT_EQ(obj("wall1").position(), Vec3(-0.4f, -2.41f, 0));
    EXPECT_NE(obj("wall1").find_behaviour("drag3a"), nullptr);
}

TEST_F(Scene3Test, AnythingButTheTrowelEnteringALayerOnlyWritesItsLine) {
    arm_first_layer();
    const float before = alpha("layer1");
    zone("layer1").on_trigger_enter(obj("wall1"));
    zone("layer1").on_trigger_stay(obj("wall1"));
    EXPECT_EQ(count_logged("sjasjd"), 1);
    EXPECT_FALSE(logged("caling for animationS"));
    EXPECT_NE(obj("inst").find_behaviour("drag3"), nullptr);
    EXPECT_EQ(obj("inst").position(), kToolHome);
    EXPECT_EQ(alpha("layer1"), before);
    EXPECT_EQ(obj("handle").animator().state_name(), "toplayer");
}

TEST_F(Scene3Test, TheLoadIsScoopedByTheGripAndEmptyAgainOnceTheLayerIsSpread) {
    EXPECT_EQ(alpha("cement"), 0);
    arm_first_layer();
    EXPECT_EQ(alpha("cement"), 1);
    run({"drag inst layer1", "wait 3"});
    EXPECT_FALSE(obj("layer1").collider().enabled);
    EXPECT_EQ(alpha("cement"), 0);  // the grip's animator is back to its start
    EXPECT_EQ(obj("handle").local_position(), Vec3(0, 0, 0));
    expect_no_errors();
}

}  // namespace
}  // namespace sc

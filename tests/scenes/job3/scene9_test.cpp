// Scene 9 on its real scene data: the basket takes the items in any order,
// an item let go elsewhere starts over, the fourth item is counted before
// its jump ends and rides with the basket, and the pieces come one at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "scenes/job3/scene9_items.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

const Vec3 kInBasket{-7.02f, -2.22f, 0};
const Vec3 kBasketGone{-7.13f, -4.87f, 0};
const Vec3 kLanding{-2.63f, -1.4f, 0};

class Scene9Test : public test::SceneTest {
protected:
    Scene9Test() : SceneTest("scene9") {}

    void drop(int n) { run({"drag item" + std::to_string(n) + " basket"}); }
    // Presses item n, moves it onto the basket and holds it there until it
    // drops in; returns the game time of the drop, the finger still down.
    float drop_held(int n) {
        const int before = GameManager::Instance().count;
        run({"press item" + std::to_string(n), "move basket"});
        for (int i = 0; i < 10 && GameManager::Instance().count == before && !logged("objssss"); ++i)
            engine.step(test::kFrame);
        EXPECT_FALSE(draggable("item" + std::to_string(n)));
        return engine.time().time;
    }
    void run_until(float t) { while (engine.time().time < t - 1e-4f) engine.step(test::kFrame); }
    bool draggable(const std::string& name) { return obj(name).get_behaviour<drag9>() != nullptr; }
    // The four items in, the basket gone, the first piece landed.
    void fill_basket() {
        run({"wait 0.1"});
        for (int n = 1; n <= 4; ++n) drop(n);
        run({"wait 4.1"});
    }
};

TEST_F(Scene9Test, TheBasketTakesTheItemsInAnyOrderAndLeavesTwoSecondsAfterTheFourth) {
    for (const std::vector<int>& order : {std::vector<int>{4, 3, 2, 1}, {2, 4, 1, 3}}) {
        SetUp();
        log.clear();
        const Vec3 basket_start = obj("basket").position();
        run({"wait 0.1"});  // the items are draggable from the second frame on
        float fourth = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_FALSE(logged("objssss"));
            fourth = drop_held(order[i]);
            run({"release"});
            EXPECT_FALSE(draggable("item" + std::to_string(order[i])));
            EXPECT_EQ(obj("item" + std::to_string(order[i])).sprite().order, 6);
            EXPECT_EQ(GameManager::Instance().count, i + 1 < order.size() ? int(i + 1) : 0);
        }
        EXPECT_EQ(count_logged("objssss"), 1);
        run_until(fourth + 1.95f);
        EXPECT_EQ(obj("basket").position(), basket_start);
        run_until(fourth + 2.1f);
        EXPECT_NE(obj("basket").position(), basket_start);
        run_until(fourth + 3.1f);
        EXPECT_EQ(obj("basket").position(), kBasketGone);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(obj("item" + std::to_string(n)).parent(), &obj("basket"));
        expect_no_errors();
    }
}

TEST_F(Scene9Test, AnItemLetGoOutsideGoesHomeAndItsPulseStartsOver) {
    GameObject& item = obj("item2");
    const Vec3 start = item.position();
    run({"wait 0.3", "press item2", "move 0 3 0.3"});
    EXPECT_EQ(item.sprite().order, 125);
    EXPECT_EQ(alpha("Arrow"), 1);
    EXPECT_EQ(obj("Arrow").position().x, obj("basket").position().x);
    EXPECT_TRUE(engine.tweens().tweens_of(item).front()->paused());
    run({"release"});
    EXPECT_EQ(item.position(), start);
    EXPECT_EQ(item.sprite().order, 125);  // kept after a release
    EXPECT_EQ(alpha("Arrow"), 0);
    const Tween* pulse = engine.tweens().tweens_of(item).front();
    EXPECT_FALSE(pulse->paused());
    EXPECT_LT(pulse->elapsed(), 0.02f);   // from its beginning
    EXPECT_LT(item.local_scale().x, 1.01f);   // one frame into the restarted pulse
    EXPECT_EQ(GameManager::Instance().count, 0);
    EXPECT_TRUE(draggable("item2"));
    // Touching another item (not the basket) does nothing either.
    run({"drag item2 item3"});
    EXPECT_EQ(item.position(), start);
    EXPECT_TRUE(draggable("item3"));
    EXPECT_FALSE(logged("objssss"));
}

TEST_F(Scene9Test, TheFourthItemIsCountedBeforeItsJumpEndsAndRidesWithTheBasket) {
    const Vec3 basket_start = obj("basket").position();
    run({"wait 0.1"});
    for (int n = 1; n <= 3; ++n) drop(n);
    // Dropped in on contact, while still held, and counted at once.
    const float dropped = drop_held(4);
    GameObject& item = obj("item4");
    EXPECT_TRUE(logged("objssss"));
    EXPECT_EQ(item.parent(), nullptr);      // still jumping
    EXPECT_NE(item.position(), kInBasket);
    run({"move 0 0 0.2", "release"});
    EXPECT_NE(item.position().y, 0);        // it no longer follows the finger
    run_until(dropped + 0.95f);
    EXPECT_EQ(item.parent(), nullptr);
    run_until(dropped + 1.05f);
    EXPECT_EQ(item.parent(), &obj("basket"));
    EXPECT_EQ(item.position(), kInBasket);
    run_until(dropped + 3.1f);
    const Vec3 moved = kBasketGone - basket_start;
    EXPECT_NEAR(item.position().x, kInBasket.x + moved.x, 1e-5f);
    EXPECT_NEAR(item.position().y, kInBasket.y + moved.y, 1e-5f);
    expect_no_errors();
}

TEST_F(Scene9Test, PiecesComeOneAtATimeToTheSameSpotAndTheSeventhCompletes) {
    fill_basket();
    for (int n = 1; n <= 7; ++n) {
        const std::string p = "p" + std::to_string(n);
        EXPECT_EQ(obj(p).position(), kLanding) << p;
        EXPECT_NE(obj(p).get_behaviour<drag9a>(), nullptr) << p;
        if (n < 7) {
            const std::string next = "p" + std::to_string(n + 1);
            EXPECT_NE(obj(next).position(), kLanding);
            EXPECT_EQ(obj(next).get_behaviour<drag9a>(), nullptr);
        }
        EXPECT_FALSE(button_on("next"));
        run({"drag " + p + " " + p + "a", "wait 1.1"});
        EXPECT_EQ(alpha(p + "a"), 1);
    }
    EXPECT_TRUE(logged("step4"));
    EXPECT_TRUE(button_on("next"));
    run({"tap next", "wait 0.2"});
    EXPECT_EQ(engine.scene_name(), "scene11");
    EXPECT_EQ(settings.get("level2_saves"), 0);  // finishing scene 9 writes no key
    EXPECT_EQ(settings.get("level3_saves"), 0);
}

}  // namespace
}  // namespace sc

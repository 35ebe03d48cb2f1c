// Scene 6 on its real scene data, driven through the automation driver: the
// building's colour from the stored choice, items let go away from their
// outlines, the camera stops between the groups of items, and job 2 unlocked
// once however often job 1 is finished.

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.hpp"
#include "scenes/job1/scene6.hpp"
#include "scenes/job1/scene6_items.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

// Drives the scene by timed script lines and checks the objects, the log, GameManager's count and
// the stored settings. The waits matter: an item can be dragged only once it has landed and
// received its drag6 behaviour, and the first and sixth items are followed by a longer camera
// move. Tests that change the settings must reload the scene for it to pick them up.
class Scene6Test : public test::SceneTest {
protected:
    Scene6Test() : SceneTest("scene6") {}

    void reload() { ASSERT_TRUE(engine.load_scene_now("scene6")) << engine.last_load_error(); }
    Color palette(int i) { return GameManager::Instance().clr[size_t(i)]; }
    // Fits every item as it is offered, up to "next".
    void fit_all_items() {
        // Item 1 needs about three seconds to land. The 4.1 second waits after items 1 and 6 cover
        // the camera move; the other items need only 1.1.
        run({"wait 3.1", "drag item1 item1a", "wait 4.1"});
        for (int n = 2; n <= 10; ++n) {
            const std::string item = "item" + std::to_string(n);
            run({"drag " + item + " " + item + "a", n == 6 ? "wait 4.1" : "wait 1.1"});
        }
    }
};

TEST_F(Scene6Test, TheBuildingTakesTheStoredColour) {
    struct Case {
        bool stored;
        int value;
        int shown;  // palette entry
    };
    // With nothing stored, or with 9, which matches no pot, the building falls back to palette
    // entry 0. In the first row the value is used only in the failure message.
    const Case cases[] = {{false, 0, 0}, {true, 3, 3}, {true, 4, 4}, {true, 9, 0}};
    for (const Case& c : cases) {
        // Starts from empty settings so that a colour stored by the row before cannot leak into
        // this one.
        settings = Settings{};
        if (c.stored) settings.set(kBuildingColor, c.value);
        reload();
        run({"wait 0.1"});
        for (const char* part : {"p1", "p2", "p3", "p4"})
            EXPECT_EQ(obj(part).sprite().color, palette(c.shown)) << part << " with " << c.value;
    }
}

TEST_F(Scene6Test, AnItemLetGoAwayFromItsOutlineGoesBackAndKeepsPulsing) {
    run({"wait 2.5", "tap item1"});
    EXPECT_EQ(obj("item1").get_behaviour<drag6>(), nullptr) << "not yet landed";
    run({"wait 0.6", "drag item1 0 0", "wait 0.1"});
    EXPECT_EQ(obj("item1").position(), Vec3(-2.21f, -2.83f, 0));
    EXPECT_EQ(alpha("item1a"), 0);
    // The scale is sampled twice, 0.2 seconds apart; a difference shows that the pulse resumed
    // after the release.
    const float before = obj("item1").local_scale().x;
    run({"wait 0.2"});
    EXPECT_NE(obj("item1").local_scale().x, before);
    EXPECT_NE(obj("item1").get_behaviour<drag6>(), nullptr);
    // A failed placement must not advance the count.
    EXPECT_EQ(GameManager::Instance().count, 1);
}

TEST_F(Scene6Test, TheCameraMovesOnAfterTheFirstAndTheSixthItem) {
    run({"wait 3.1", "drag item1 item1a"});
    EXPECT_TRUE(logged("camera count:1"));
    run({"wait 4.1", "drag item2 item2a"});
    EXPECT_FALSE(logged("camera count:2"));
    // Read straight after the drag, before any wait, so the count has moved on without a camera
    // stop.
    EXPECT_EQ(GameManager::Instance().count, 3) << "item 3 drops at once";
    run({"wait 1.1"});
    for (int n = 3; n <= 6; ++n) {
        const std::string item = "item" + std::to_string(n);
        run({"drag " + item + " " + item + "a", "wait 1.1"});
    }
    EXPECT_TRUE(logged("camera count:2"));
    EXPECT_TRUE(logged("count:6"));
    // The 1.1 seconds already waited were enough for items 4 to 6.
    EXPECT_EQ(obj("item7").get_behaviour<drag6>(), nullptr) << "item 7 waits for the camera";
    expect_no_errors();
}

TEST_F(Scene6Test, FinishingJobOneUnlocksJobTwoOnce) {
    // Runs once with no saved value and once with 1 already saved; ending at 1 both times shows
    // that the value is set, not added to.
    for (int previous : {0, 1}) {
        settings = Settings{};
        if (previous) settings.set(kLevel2Saves, previous);
        reload();
        fit_all_items();
        EXPECT_TRUE(button_on("next"));
        // The second tap comes before the scene change and must not alter the saved value either.
        run({"tap next", "tap next", "wait-scene scene1 1"});
        EXPECT_EQ(settings.get(kLevel2Saves), 1) << "was " << previous;
    }
}

}  // namespace
}  // namespace sc

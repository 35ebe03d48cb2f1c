// Scene 11 on its real scene data: the building's colour, the random drift,
// the order of the ads, and the three buttons.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/game_manager.hpp"
#include "platform/engine/ads.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

class Scene11Test : public test::SceneTest {
protected:
    Scene11Test() : SceneTest("scene11") {}
    // The offline ad network and store write what they are asked to the log.
    void SetUp() override {
        engine.ads() = AdServices{&display, &video, &links};
        SceneTest::SetUp();
    }
    OfflineDisplayAds display{log};
    OfflineVideoAds video{log};
    RecordingLinkOpener links{log};

    // The target of the running drift: the number of the last "num" line.
    int last_num() const {
        for (auto it = log.lines().rbegin(); it != log.lines().rend(); ++it)
            if (it->rfind("num", 0) == 0) return std::stoi(it->substr(3));
        return 0;
    }
    int index_of(const std::string& line) const {
        for (size_t i = 0; i < log.lines().size(); ++i)
            if (log.lines()[i] == line) return int(i);
        return -1;
    }
};

TEST_F(Scene11Test, TheBuildingTakesTheStoredColourOrTheFirstWhileNoneIsStored) {
    for (int stored : {0, 1, 2, 3, 4}) {
        settings.set("building_color", stored);
        ASSERT_TRUE(engine.load_scene_now("scene11"));
        run({"wait 0.1"});
        for (const char* part : {"p1", "p2", "p3", "p4"})
            EXPECT_EQ(obj(part).sprite().color, GameManager::Instance().clr[size_t(stored)]) << part << " " << stored;
    }
}

TEST_F(Scene11Test, TheInterstitialShowsAtOnceAndAFreshOneLoads) {
    run({"wait 0.1"});
    // The scene loads one, shows it at once and loads the next (after the
    // ads manager's own set-up, which this scene's data also carries).
    int shown = -1, handle = 0;
    for (size_t i = 0; i < log.lines().size(); ++i)
        if (std::sscanf(log.lines()[i].c_str(), "ads: interstitial show handle=%d", &handle) == 1) shown = int(i);
    ASSERT_GE(shown, 0);
    const std::string created = "ads: interstitial create unit= handle=" + std::to_string(handle);
    const std::string fresh = "ads: interstitial create unit= handle=" + std::to_string(handle + 1);
    EXPECT_GE(index_of(created), 0);
    EXPECT_LT(index_of(created), shown);
    EXPECT_LT(index_of(created), index_of("num" + std::to_string(last_num())));
    EXPECT_GT(index_of(fresh), shown);
    EXPECT_EQ(count_logged("ads: interstitial show handle=" + std::to_string(handle)), 1);
}

TEST_F(Scene11Test, BallingDriftsForEverToOneTwoOrThree) {
    // Each leg takes 6 s: looked at just before it ends, then just after.
    run({"wait 0.05"});
    for (int leg = 0; leg < 6; ++leg) {
        const int num = last_num();
        EXPECT_GE(num, 1);
        EXPECT_LE(num, 3);
        run({"wait 5.9"});
        EXPECT_NEAR(obj("balling").position().x, float(num), 0.04f) << leg;
        EXPECT_FLOAT_EQ(obj("balling").position().y, -2.166f);
        run({"wait 0.1"});
    }
    EXPECT_EQ(count_logged("num1") + count_logged("num2") + count_logged("num3"), 7);
}

TEST_F(Scene11Test, RateLeavesTheSceneAndEveryButtonLive) {
    run({"wait 0.6", "tap rate_us", "wait 0.5"});
    EXPECT_TRUE(logged("link: open market://details?id=com.sitecrew.game"));
    EXPECT_EQ(engine.scene_name(), "scene11");
    for (const char* b : {"replay", "home", "rate_us"}) EXPECT_TRUE(button_on(b)) << b;
    EXPECT_EQ(obj("home").position(), Vec3(4.13f, 0.99f, 0));
}

TEST_F(Scene11Test, ReplayAndHomeTurnTheirButtonOffAndLeave) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"replay", "scene1"}, Case{"home", "mainmenu"}}) {
        ASSERT_TRUE(engine.load_scene_now("scene11"));
        run({"wait 0.6"});
        ASSERT_TRUE(obj("scene11").send(std::string(c.button) == "replay" ? "ree" : "ho"));
        EXPECT_FALSE(button_on(c.button));
        EXPECT_EQ(engine.requested_scene(), c.scene);
        run({"wait 0.1"});
        EXPECT_EQ(engine.scene_name(), c.scene);
    }
}

}  // namespace
}  // namespace sc

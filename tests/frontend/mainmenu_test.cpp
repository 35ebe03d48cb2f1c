#include "frontend/mainmenu.hpp"

#include <gtest/gtest.h>

#include "front_fixture.hpp"

namespace sc {
namespace {

class MainMenuTest : public test::FrontTest {
protected:
    void SetUp() override { open("mainmenu"); }
    mainmenu& menu() { return *obj("mainmenu").get_behaviour<mainmenu>(); }
    bool privacy_button_on() { return obj("PrivacyPolicies").ui_button().interactable; }
    Vec3 dialog_at() { return obj("dialoge").position(); }
    // Video readiness asked, the interstitial shown in its place.
    int leave_ads() { return ad_calls("interstitial.show"); }
};

TEST_F(MainMenuTest, IntroLandsTheTitleThenBringsTheMenuAlive) {
    run({"wait 0.5"});
    EXPECT_FALSE(button_on("play"));
    EXPECT_FALSE(button_on("rate"));

    run({"wait 0.6"});
    EXPECT_EQ(obj("txt").position(), (Vec3{-1.27f, 1.76f, 0}));
    EXPECT_TRUE(button_on("play"));
    EXPECT_TRUE(button_on("rate"));
    EXPECT_TRUE(menu().check);

    // "rate" keeps spinning and "play" keeps pulsing, loop after loop.
    float angle = obj("rate").euler().z;
    Vec3 scale = obj("play").local_scale();
    run({"wait 5.3"});
    EXPECT_NE(obj("rate").euler().z, angle);
    EXPECT_NE(obj("play").local_scale(), scale);
    EXPECT_GT(obj("play").local_scale().x, 1.0f);
}

// Each motion sampled in flight against its tween's own clock: the values,
// eases, durations, delays and endless loops of the intro and the dialog.
TEST_F(MainMenuTest, IntroAndDialogMoveByTheirValuesEasesAndTimes) {
    const Vec3 title_from = obj("txt").position();
    const Vec3 title_scale = obj("txt").local_scale();
    const Vec3 play_scale = obj("play").local_scale();
    const float rate_angle = obj("rate").euler().z;
    const Vec3 closed{13.4f, 0, 0}, open{0, 0, 0};
    ASSERT_EQ(obj("dialoge").position(), closed);

    run({"wait 0.4"});
    const Tween& flight = tween_on("txt");
    EXPECT_NEAR(flight.elapsed(), 0.4f, 0.02f) << "the title flies in at once";
    expect_near(obj("txt").position(), along(title_from, {-1.27f, 1.76f, 0}, ease::out_bounce, flight.elapsed(), 1),
                "title in flight");

    run({"key back", "wait 0.3"});
    expect_near(obj("dialoge").position(), along(closed, open, ease::out_elastic, tween_on("dialoge").elapsed(), 1.5f),
                "dialog opening");

    // 0.2 s after the title landed: "rate" and the title pulse run, "play"
    // waits out its delay.
    run({"wait 0.5"});
    const Tween& title_pulse = tween_on("txt");
    expect_near(obj("txt").local_scale(),
                along(title_scale, {0.7f, 1.01f, 1}, ease::out_quad, title_pulse.elapsed(), 1), "title pulse");
    EXPECT_FALSE(tween_on("play").playing_started());
    EXPECT_EQ(obj("play").local_scale(), play_scale);

    run({"wait 0.55"});
    const Tween& play_pulse = tween_on("play");
    EXPECT_NEAR(play_pulse.elapsed(), 0.25f, 0.02f) << "play's pulse starts 0.5 s after the landing";
    expect_near(obj("play").local_scale(),
                along(play_scale, {1.1f, 1.1f, 0}, ease::out_quad, play_pulse.elapsed(), 0.5f), "play pulse");

    run({"wait 0.3", "tap no", "wait 0.3"});
    expect_near(obj("dialoge").position(), along(open, closed, ease::out_elastic, tween_on("dialoge").elapsed(), 1.5f),
                "dialog closing");

    // Loops later each loop starts over: "rate" turns 360 degrees a loop,
    // "play" and the title grow from their resting size again.
    run({"wait 1.1"});
    const Tween& spin = tween_on("rate");
    EXPECT_GE(spin.completed_loops(), 2);
    const float turned = 360 * ease::out_quad(spin.elapsed() / 1);
    EXPECT_NEAR(std::remainder(obj("rate").euler().z - rate_angle - turned, 360.0f), 0, 0.05f);
    EXPECT_GE(tween_on("play").completed_loops(), 1);
    expect_near(obj("play").local_scale(),
                along(play_scale, {1.1f, 1.1f, 0}, ease::out_quad, tween_on("play").elapsed(), 0.5f), "play again");
    EXPECT_GE(tween_on("txt").completed_loops(), 2);
    expect_near(obj("txt").local_scale(),
                along(title_scale, {0.7f, 1.01f, 1}, ease::out_quad, tween_on("txt").elapsed(), 1), "title again");
}

TEST_F(MainMenuTest, BackKeyDuringTheIntroOpensTheDialogOnceWithOneAd) {
    run({"wait 0.2", "key back"});
    EXPECT_FALSE(menu().check);
    EXPECT_EQ(leave_ads(), 1);
    EXPECT_FALSE(privacy_button_on());

    run({"wait 0.3", "key back", "wait 1.3"});
    EXPECT_EQ(leave_ads(), 1) << "a second back key showed a second ad";
    EXPECT_EQ(dialog_at(), (Vec3{0, 0, 0}));

    run({"key back", "wait 1"});
    EXPECT_EQ(leave_ads(), 1);
    EXPECT_EQ(dialog_at(), (Vec3{0, 0, 0}));
}

TEST_F(MainMenuTest, NoClosesTheDialogAndRearmsTheBackKey) {
    run({"wait 1.2", "key back", "wait 1.6"});
    EXPECT_FALSE(button_on("play"));
    EXPECT_FALSE(button_on("rate"));

    run({"tap no", "wait 2"});
    EXPECT_EQ(dialog_at(), (Vec3{13.4f, 0, 0}));
    EXPECT_TRUE(button_on("play"));
    EXPECT_TRUE(button_on("rate"));
    EXPECT_TRUE(privacy_button_on());
    EXPECT_TRUE(menu().check);

    run({"key back", "wait 1.6"});
    EXPECT_EQ(leave_ads(), 2);
    EXPECT_EQ(dialog_at(), (Vec3{0, 0, 0}));
}

TEST_F(MainMenuTest, YesQuitsTheGame) {
    run({"key back", "wait 1.6", "tap yes", "wait 0.2"});
    EXPECT_TRUE(engine().quit_requested());
    EXPECT_TRUE(driver->quit());
}

TEST_F(MainMenuTest, PrivacyPanelHoldsTheMenuAndItsCloseRearmsTheBackKey) {
    run({"wait 1.2", "tap PrivacyPolicies"});
    EXPECT_TRUE(obj("Policy").active_in_hierarchy());
    EXPECT_FALSE(button_on("play"));
    EXPECT_FALSE(button_on("rate"));
    EXPECT_FALSE(privacy_button_on());

    run({"key back", "wait 1.6", "tap play", "wait 0.2"});
    EXPECT_EQ(leave_ads(), 0) << "the back key opened the dialog over the privacy panel";
    EXPECT_EQ(dialog_at(), (Vec3{13.4f, 0, 0}));
    EXPECT_EQ(engine().scene_name(), "mainmenu");
    EXPECT_EQ(engine().requested_scene(), "mainmenu");

    run({"tap close", "wait 0.2"});
    EXPECT_FALSE(obj("Policy").active_in_hierarchy());
    EXPECT_TRUE(button_on("play"));
    EXPECT_TRUE(button_on("rate"));
    EXPECT_TRUE(privacy_button_on());

    run({"key back", "wait 1.6"});
    EXPECT_EQ(leave_ads(), 1);
    EXPECT_EQ(dialog_at(), (Vec3{0, 0, 0}));
}

// "rate" leaves the game only through the grown-ups' gate: a right answer
// opens the store page once; a wrong answer or the close button nothing; and
// every opening asks something new.
TEST_F(MainMenuTest, RateOpensTheStorePageOnlyPastTheGate) {
    GrownUps& gate = game->grown_ups;
    run({"wait 1.2", "tap rate", "wait 0.2"});
    ASSERT_EQ(gate.mode(), GrownUps::Mode::Gate);
    std::string first = gate.question();
    EXPECT_TRUE(game->links.opened.empty());
    // The game holds still behind the gate: the spinning star does not turn.
    float angle = obj("rate").euler().z;
    run({"wait 0.5"});
    EXPECT_EQ(obj("rate").euler().z, angle);
    run({"gate-answer", "wait 0.5"});
    EXPECT_FALSE(gate.up());
    ASSERT_EQ(game->links.opened.size(), 1u);
    EXPECT_EQ(game->links.opened[0], "market://details?id=com.sitecrew.game");
    EXPECT_NE(obj("rate").euler().z, angle) << "the menu goes on after the gate";

    run({"tap rate", "wait 0.2", "gate-tap close", "wait 0.1"});
    EXPECT_FALSE(gate.up());
    EXPECT_NE(gate.question(), first);
    run({"wait 3", "tap rate", "wait 0.2"});
    ASSERT_TRUE(gate.up());
    int wrong = gate.answer()[0] == 9 ? 8 : 9;
    run({"gate-tap " + std::to_string(wrong), "wait 0.1"});
    EXPECT_FALSE(gate.up());
    EXPECT_EQ(game->links.opened.size(), 1u) << "a wrong answer or the close button opens nothing";
    EXPECT_EQ(gate.openings(), 3);
}

// A child hammering the star: the first tap brings the gate, the next ones
// land on it and close it, and then the gate stays shut for a while.
TEST_F(MainMenuTest, HammeringTheStarOpensNoLink) {
    run({"wait 1.2"});
    for (int i = 0; i < 40; ++i) run({"tap rate", "wait 0.05"});
    EXPECT_TRUE(game->links.opened.empty());
    EXPECT_GE(game->grown_ups.openings(), 1);
    EXPECT_LE(game->grown_ups.openings(), 3);
}

TEST_F(MainMenuTest, PlayLeavesForLevelSelectAndDisarmsTheBackKey) {
    run({"wait 1.2"});
    mainmenu& m = menu();
    m.loadscene();
    EXPECT_FALSE(m.check);
    EXPECT_FALSE(button_on("play"));
    EXPECT_FALSE(button_on("rate"));
    EXPECT_EQ(engine().requested_scene(), "scene1");
    run({"wait 0.1"});
    EXPECT_EQ(engine().scene_name(), "scene1");
    EXPECT_EQ(leave_ads(), 0);
}

// The scene's banner and ads start once per run, however often the menu opens.
TEST_F(MainMenuTest, ReturningToTheMenuCreatesNoSecondBanner) {
    run({"wait 1.2", "tap play", "wait-scene scene1", "key back", "wait-scene mainmenu", "wait 0.1"});
    EXPECT_EQ(ad_calls("banner.create"), 1);
    EXPECT_TRUE(obj("mainmenu").get_behaviour<mainmenu>()->check);
}

// Held down in its corner, the gear leads past the gate to the sound
// settings; what a parent turns off there stays off in the next run.
TEST_F(MainMenuTest, AChannelTurnedOffByAParentStaysOffAfterARestart) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("sitecrew-parents-" + std::to_string(::getpid()) + ".json");
    fs::remove(file);
    GameOptions o = options();
    o.settings_path = file.string();
    for (int run_no = 0; run_no < 2; ++run_no) {
        driver.reset();
        game.reset();
        GameManager::reset_for_tests();
        ZeloAdsManager::reset_for_tests();
        game = std::make_unique<Game>(o);
        open("mainmenu");
        if (run_no == 0) {
            run({"wait 1.2", "tap parents", "wait 0.5"});
            EXPECT_FALSE(game->grown_ups.up()) << "a tap on the gear does nothing";
            run({"press parents", "wait 2.2", "release", "gate-answer", "gate-tap voices", "gate-tap close"});
        }
        EXPECT_EQ(game->settings.get("mute_voices"), 1) << "run " << run_no;
        EXPECT_EQ(game->settings.get("mute_music"), 0) << "run " << run_no;
    }
    fs::remove(file);
}


}  // namespace
}  // namespace sc

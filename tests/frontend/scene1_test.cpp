/*
 * Plays the job selection screen as a player would: progress goes into the settings, the scene
 * opens, scripted taps and keys arrive, and the results are read back from buttons, tweens, log
 * lines, ad calls and the requested scene. The usual path is visit, then choose, then
 * until_job_requested. The progress has to be stored before the scene opens, because the tests
 * check what the screen makes of it on arrival. Times are sums of frame steps, not wall clock
 * time.
 */
#include "frontend/scene1.hpp"

#include <gtest/gtest.h>

#include <string>

#include "front_fixture.hpp"

namespace sc {
namespace {

class LevelSelectTest : public test::FrontTest {
protected:
    // The screen as a visit finds it with the given progress stored.
    void visit(int level2, int level3, float fps = 60) {
        // A negative value leaves the key absent, which is a different case from a stored 0.
        // Nothing here removes a key, so -1 counts on none having been stored before.
        if (level2 >= 0) game->settings.set("level2_saves", level2);
        if (level3 >= 0) game->settings.set("level3_saves", level3);
        open("scene1", fps);
        run({"wait 0.05"});
    }
    scene1& screen() { return *obj("scene1").get_behaviour<scene1>(); }
    float bar_width() { return obj("bar").sprite().clip.w; }
    // Taps a job button and runs until the choice has reached the script.
    void choose(const std::string& button, float fps = 60) {
        run({"tap " + button});
        // Gives up after 60 frames without failing; a tap that never arrived shows in the caller's
        // own checks. The frames spent here are not part of the time until_job_requested returns.
        for (int i = 0; i < 60 && !screen().temp1; ++i) engine().step(1.0f / fps);
    }
    // Frames until the screen asks for another scene; the game time it took.
    float until_job_requested(float fps) {
        float t = 0;
        // Both the current scene's name and an empty request mean that no job has been asked for
        // yet.
        while (engine().requested_scene() == "scene1" || engine().requested_scene().empty()) {
            engine().step(1.0f / fps);
            t += 1.0f / fps;
            // Keeps a bar that never fills from hanging the test: the result is then just over 10,
            // beyond the upper limits the timing tests set.
            if (t > 10) break;
        }
        return t;
    }
};

struct LockCase {
    int level2, level3;   // stored values, -1 = absent
    bool job2_open, job3_open;
};

TEST_F(LevelSelectTest, StoredProgressLocksOrOpensJobsTwoAndThree) {
    // The last row shows that job 3 depends on its own key alone and opens even while job 2 is
    // shut.
    const LockCase cases[] = {
        {-1, -1, false, false},
        {0, 0, false, false},
        {1, 0, true, false},
        {1, 1, true, true},
        {0, 1, false, true},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE("level2_saves " + std::to_string(c.level2) + ", level3_saves " + std::to_string(c.level3));
        restart();
        visit(c.level2, c.level3);
        const struct { const char *button, *lock; bool open; } jobs[] = {{"t2", "l2", c.job2_open},
                                                                          {"t3", "l3", c.job3_open}};
        for (auto& j : jobs) {
            SCOPED_TRACE(j.button);
            EXPECT_EQ(button_on(j.button), j.open);
            EXPECT_FLOAT_EQ(alpha(j.button), j.open ? 1.0f : 0.5f);
            EXPECT_FLOAT_EQ(alpha(j.lock), j.open ? 0.0f : 1.0f);
            // An exact count, so a pulse started twice on one button fails too.
            EXPECT_EQ(engine().tweens().count(obj(j.button)), j.open ? 1u : 0u) << "pulse";
        }
        // Job 1 has no stored value and must be open in every row.
        EXPECT_TRUE(button_on("t1"));
        EXPECT_EQ(engine().tweens().count(obj("t1")), 1u);
    }
}

TEST_F(LevelSelectTest, LockedJobsDoNotReactToTaps) {
    visit(-1, -1);
    run({"tap t2", "tap t3", "wait 0.5"});
    EXPECT_FALSE(screen().temp1);
    EXPECT_EQ(logged("lv2"), 0);
    EXPECT_EQ(logged("lv3"), 0);
    EXPECT_FALSE(obj("loading").active_in_hierarchy());
}

// A value this game never writes leaves the screen as the scene data has it:
// shut, not opened by a corrupt file.
TEST_F(LevelSelectTest, AnUnknownStoredValueChangesNothing) {
    visit(7, 7);
    EXPECT_FALSE(button_on("t2"));
    EXPECT_FALSE(button_on("t3"));
    EXPECT_FLOAT_EQ(alpha("l2"), 1.0f);
    EXPECT_EQ(engine().tweens().count(obj("t2")), 0u);
}

TEST_F(LevelSelectTest, PulsingJobsSquashAndStretch) {
    visit(1, -1);
    // About half a second into the 1.5 s squash that follows the 0.5 s rest, so both axes are well
    // away from their resting scale.
    run({"wait 1"});
    for (const char* b : {"t1", "t2"}) {
        Vec3 s = obj(b).local_scale();
        EXPECT_LT(s.x, 1.0f) << b;
        EXPECT_GT(s.y, 1.0f) << b;
    }
}

// The pulse of an open job sampled against its tween's clock: 0.5 s of
// rest, then (0.9, 1.1, 0) over 1.5 s, starting over each loop.
TEST_F(LevelSelectTest, AnOpenJobPulsesByItsValuesAndTimes) {
    game->settings.set("level2_saves", 1);
    // Opened directly, since the short wait in visit would shift the sums of time below.
    open("scene1");
    const Vec3 rest = obj("t2").local_scale();
    run({"wait 0.4"});
    EXPECT_FALSE(tween_on("t2").playing_started());
    EXPECT_EQ(obj("t2").local_scale(), rest);
    // The waits add up to 1.1 s and 2.7 s, one sample in the first loop and one in the second. At
    // 1.1 s the pulse is 0.6 s in, 0.4 of its way; out_quad gives 1 - 0.6 * 0.6 = 0.64, so an x
    // resting at 1 would be at 0.936.
    for (const char* w : {"wait 0.7", "wait 1.6"}) {
        run({w});
        for (const char* b : {"t1", "t2"}) {
            const Tween& pulse = tween_on(b);
            expect_near(obj(b).local_scale(), along(rest, {0.9f, 1.1f, 0}, ease::out_quad, pulse.elapsed(), 1.5f), b);
        }
    }
    // 2.7 s in: the rest once, one whole loop, 0.7 s into the second.
    EXPECT_EQ(tween_on("t2").completed_loops(), 1);
    // The rest is taken off once, not for each loop; if it came back with the second loop, elapsed
    // would be near 0.2 instead of 0.7.
    EXPECT_NEAR(tween_on("t2").elapsed(), 2.7f - 0.5f - 1.5f, 0.03f);
}

struct JobCase {
    const char* button;
    int number;
    // Jobs 2 and 3 log the same line here, so only the lv line tells them apart.
    const char* choice_line;
    const char* first_scene;
};

TEST_F(LevelSelectTest, EachJobFillsTheBarThenShowsTheInterstitialAndOpensItsFirstScene) {
    const JobCase cases[] = {
        {"t1", 1, "test1", "scene2"},
        {"t2", 2, "test2", "scene7"},
        {"t3", 3, "test2", "scene9"},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.button);
        restart();
        visit(1, 1);
        // Any value but 0 will do: it makes the check for 0 at the end prove a reset.
        GameManager::Instance().count = 9;
        choose(c.button);
        EXPECT_EQ(GameManager::Instance().lv, c.number);
        EXPECT_EQ(logged("lv" + std::to_string(c.number)), 1);
        EXPECT_EQ(logged(c.choice_line), 1);
        for (const char* b : {"t1", "t2", "t3"}) EXPECT_FALSE(button_on(b)) << b;
        EXPECT_TRUE(screen().isOk);

        // One second is well short of the full bar, so the loading display must be up while the ad
        // has not been shown.
        run({"wait 1"});
        EXPECT_TRUE(obj("loading").active_in_hierarchy());
        EXPECT_EQ(ad_calls("interstitial.show"), 0);

        // The time is ignored here; if the wait ran out, the scene check that follows would fail.
        until_job_requested(60);
        EXPECT_EQ(engine().requested_scene(), c.first_scene);
        EXPECT_EQ(ad_calls("interstitial.show"), 1);
        EXPECT_EQ(GameManager::Instance().count, 0) << "the job's first scene starts with count 0";
    }
}

TEST_F(LevelSelectTest, TheBarTakesAboutThreePointThreeSecondsAtAnyFrameRate) {
    for (float fps : {24.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        restart();
        visit(-1, -1, fps);
        EXPECT_FLOAT_EQ(bar_width(), 0.0f);
        choose("t1", fps);
        float t = until_job_requested(fps);
        // The window is 0.15 s wide, about three and a half frames at 24 fps, which leaves room
        // for rounding up to whole frames. A bar that grew by a fixed amount per frame would take
        // 2.5 times as long at 24 fps as at 60.
        EXPECT_GT(t, 3.3f);
        EXPECT_LT(t, 3.45f);
    }
}

TEST_F(LevelSelectTest, ASecondJobChoiceWhileTheBarFillsDoesNothing) {
    visit(1, 1);
    choose("t2");
    run({"wait 0.5", "tap t1", "tap t3", "wait 0.5"});
    // Calls the script directly, past the disabled buttons, so the script's own refusal is tested
    // as well.
    screen().step1(3);  // even a choice that reaches the script
    EXPECT_EQ(GameManager::Instance().lv, 2);
    EXPECT_EQ(logged("lv1"), 0);
    EXPECT_EQ(logged("lv3"), 0);
    float t = until_job_requested(60);
    // About 1 s of the 3.3 s has passed, leaving some 2.3 s. A restart by the taps would leave
    // about 2.8 s and one by the direct call 3.3 s, both over the limit.
    EXPECT_LT(t, 2.5f) << "the bar restarted";
    EXPECT_EQ(engine().requested_scene(), "scene7");
}

TEST_F(LevelSelectTest, BackKeyReturnsToTheMenuEvenWhileTheBarFills) {
    visit(-1, -1);
    choose("t1");
    // One second in, the bar is still filling, so the interstitial that belongs to its end must
    // not appear.
    run({"wait 1", "key back"});
    EXPECT_EQ(engine().scene_name(), "mainmenu");
    EXPECT_EQ(logged("mainmenu"), 1);
    EXPECT_EQ(ad_calls("interstitial.show"), 0);
}

TEST_F(LevelSelectTest, AChoiceThatIsNoJobStartsNothing) {
    visit(-1, -1);
    screen().step1(5);
    // The number is logged even when it is no job; what must be missing is everything after that,
    // from the choice line to the disabled buttons.
    EXPECT_EQ(logged("lv5"), 1);
    EXPECT_EQ(logged("test1") + logged("test2"), 0);
    EXPECT_TRUE(button_on("t1"));
    // Longer than the 3.3 s a bar needs, so one started by mistake would have requested a scene by
    // now.
    run({"wait 4"});
    EXPECT_EQ(engine().requested_scene(), "scene1");
}

}  // namespace
}  // namespace sc

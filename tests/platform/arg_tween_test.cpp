/*
 * Drives an engine's argument-list tweener by hand and checks what it does to real objects. A test
 * makes a request from named arguments, advances time with update, then compares the object's
 * transform, the tween's reported state and the recorded completion calls with values worked out
 * from the ease. A request only fixes the goal; start values and speed-based durations are settled
 * when the tween starts, so tests that look at them update first. Most steps are binary fractions
 * of a second, which keeps the expected positions exact. Two tests step the whole engine instead,
 * because destroyed objects leave at the end of a frame.
 */
#include "platform/engine/arg_tween.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/engine_fixture.hpp"

namespace arg_tween_tests {

using namespace sc;

// Each test gets a new fixture, so a tween or recorded call left by one test can't reach the next.
class ArgTween : public sc::test::EngineTest {
protected:
    // Completion calls are recorded here instead of reaching a behaviour, so a test can compare
    // both the receivers and their order. OnCompleteMayStopAndRequestTweens swaps in its own
    // invoker, after which calls stays empty.
    ArgTween() {
        engine.arg_tweens().set_invoker([this](GameObject& target, const std::string& op) {
            calls.emplace_back(target.name(), op);
        });
    }
    ArgTweener& it() { return engine.arg_tweens(); }
    // For tests that expect exactly one tween on the object. With none it records a failure and
    // returns a default Info, so the test carries on instead of indexing an empty vector.
    ArgTweener::Info info(const GameObject& o) {
        auto all = it().tweens_of(o);
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? ArgTweener::Info{} : all[0];
    }

    // Built by the base class's engine, which exists before this initialiser runs. Objects start
    // at the origin with scale 1, and the expected values count on that.
    GameObject& obj = engine.create_object("obj");
    std::vector<std::pair<std::string, std::string>> calls;  // (target, op)
};

// The request alone doesn't start the tween: started stays false until an update. The second
// half-second reaches the full duration, where the position must equal the goal exactly and the
// tween is removed in the same update.
TEST_F(ArgTween, DefaultsToOneSecondAndEaseOutExpo) {
    it().move_to(obj, {{"position", Vec3(10, 0, 0)}});
    EXPECT_FLOAT_EQ(info(obj).duration, 1);
    EXPECT_FALSE(info(obj).started);
    EXPECT_EQ(info(obj).loop, ArgTweener::Loop::None);
    it().update(0.5f);
    EXPECT_FLOAT_EQ(obj.position().x, 10 * ease::out_expo(0.5f));
    it().update(0.5f);
    EXPECT_EQ(obj.position(), Vec3(10, 0, 0));
    EXPECT_EQ(it().count(), 0u);
}

// One of two seconds is half of a linear move from 1 to 5, so x is 3 while y and z keep 2 and 3.
// The integer 2 for the time works as well as a float would.
TEST_F(ArgTween, NamedAxesLeaveTheOthersAndKeysIgnoreCase) {
    obj.set_position({1, 2, 3});
    it().move_to(obj, {{"X", 5.0f}, {"EaseType", "LINEAR"}, {"TIME", 2}});
    it().update(1);
    EXPECT_EQ(obj.position(), Vec3(3, 2, 3));
}

// Distance is measured when the delay ends, not at the request. From (3, 4) to (6, 8) is 5 units,
// and at 2 per second that takes 2.5 s; measuring at the request would give 10 units and 5 s. Half
// of 2.5 s then puts x at 3 + 1.5 = 4.5.
TEST_F(ArgTween, SpeedSetsTheDurationFromTheDistanceWhenItStarts) {
    it().move_to(obj, {{"x", 6.0f}, {"y", 8.0f}, {"speed", 2.0f}, {"delay", 0.5f}, {"easeType", "linear"}});
    it().update(0.25f);
    obj.set_position({3, 4, 0});  // moved during the delay: 5 units are left
    it().update(0.25f);
    EXPECT_TRUE(info(obj).started);
    EXPECT_FLOAT_EQ(info(obj).duration, 2.5f);
    it().update(1.25f);
    EXPECT_NEAR(obj.position().x, 4.5f, 1e-5);
}

// A single turn is added to the far target, -15000 + 360 = -14640, and the remaining turns are
// really spun. The way is 14645 degrees, so after one second at 20 per second the angle is 5 - 20
// = -15.
TEST_F(ArgTween, RotateToSpeedUsesTheAngularDistance) {
    obj.rotate({0, 0, 5});  // Rotation: 5 degrees at once, then towards -15000 at 20 per second
    it().rotate_to(obj, {{"z", -15000.0f}, {"speed", 20.0f}, {"easeType", "linear"}});
    it().update(1);
    EXPECT_FLOAT_EQ(info(obj).from.z, 5);
    EXPECT_FLOAT_EQ(info(obj).to.z, -14640);
    EXPECT_FLOAT_EQ(info(obj).duration, 14645.0f / 20);
    EXPECT_NEAR(obj.local_euler().z, -15, 1e-3);
}

// The target -1080 moves up one turn to -720, which takes 16 s at 45 degrees per second. Eight
// seconds in, the angle reads -360, not wrapped to 0. At 20 s the second loop has run 4 s from its
// stored start: 4 * 45 = 180 degrees down.
TEST_F(ArgTween, LoopRotateSpinsContinuouslyWithinOneTurnAdjustment) {
    it().rotate_to(obj, {{"z", -1080.0f}, {"loopType", "loop"}, {"speed", 45.0f}, {"easeType", "linear"}});
    it().update(8);
    EXPECT_FLOAT_EQ(info(obj).to.z, -720);
    EXPECT_FLOAT_EQ(info(obj).duration, 16);
    EXPECT_FLOAT_EQ(obj.local_euler().z, -360);
    it().update(12);  // 4 s into the second loop, restarted from 0
    EXPECT_FLOAT_EQ(obj.local_euler().z, -180);
}

// The start -90 is first read as 270. Halfway from 270 to 360 is 315.
TEST_F(ArgTween, RotateToStartsFromTheNormalisedAngle) {
    obj.set_local_euler({0, 0, -90});
    it().rotate_to(obj, {{"z", 0.0f}, {"time", 1}, {"easeType", "linear"}});
    it().update(0.5f);
    EXPECT_FLOAT_EQ(info(obj).from.z, 270);
    EXPECT_FLOAT_EQ(info(obj).to.z, 360);  // 0 is more than half a turn below: one turn up
    EXPECT_FLOAT_EQ(obj.local_euler().z, 315);
}

// Each leg lasts 0.5 s. At 0.125 s into the return a quarter of the leg is gone, so the ease is
// taken at 1 - 0.25 = 0.75 instead of starting afresh from the far end. The tween never finishes
// by itself, hence the count of 1 after three legs.
TEST_F(ArgTween, PingPongGoesBackAndForth) {
    it().move_to(obj, {{"position", Vec3(0, -0.2f, 0)}, {"easeType", "easeOutSine"}, {"time", 0.5f},
                       {"loopType", "pingPong"}});
    it().update(0.25f);
    EXPECT_FLOAT_EQ(obj.position().y, -0.2f * ease::out_sine(0.5f));
    it().update(0.25f);
    EXPECT_FLOAT_EQ(obj.position().y, -0.2f);
    it().update(0.125f);  // on the way back the ease runs backwards
    EXPECT_FLOAT_EQ(obj.position().y, -0.2f * ease::out_sine(0.75f));
    it().update(0.375f);
    EXPECT_FLOAT_EQ(obj.position().y, 0);
    it().update(0.5f);
    EXPECT_FLOAT_EQ(obj.position().y, -0.2f);
    EXPECT_EQ(it().count(), 1u);
}

// Repeating a request must not restart the tween, or code that asks again each frame would never
// see it advance. Going on gives 1 + 0.75 = 1.75; a restart from 1.5 would have given 1.625.
TEST_F(ArgTween, IdenticalRequestIsIgnored) {
    it().scale_to(obj, {{"x", 2.0f}, {"easeType", "linear"}, {"loopType", "loop"}});
    it().update(0.5f);
    it().scale_to(obj, {{"loopType", "loop"}, {"easeType", "linear"}, {"X", 2.0f}});  // same, in another order and case
    EXPECT_EQ(it().count(obj), 1u);
    it().update(0.25f);
    EXPECT_FLOAT_EQ(obj.local_scale().x, 1.75f);  // the running one went on
}

// The first move has reached 5 when it is replaced. The new one runs from 5 to -5, so its middle
// is 0; starting from the original 0 would give -2.5.
TEST_F(ArgTween, DifferentRequestReplacesFromWhereTheOldOneLeft) {
    it().move_to(obj, {{"x", 10.0f}, {"easeType", "linear"}});
    it().update(0.5f);
    it().move_to(obj, {{"x", -5.0f}, {"easeType", "linear"}});
    EXPECT_EQ(it().count(obj), 1u);
    it().update(0.5f);
    EXPECT_FLOAT_EQ(obj.position().x, 0);
    it().update(0.5f);
    EXPECT_FLOAT_EQ(obj.position().x, -5);
}

// A new request replaces a tween of its own kind on the same object, so move, scale and rotate run
// side by side.
TEST_F(ArgTween, DifferentKindsCoexist) {
    it().move_to(obj, {{"x", 1.0f}});
    it().scale_to(obj, {{"x", 1.07f}, {"y", 1.07f}, {"loopType", "loop"}});
    it().rotate_to(obj, {{"z", 90.0f}});
    EXPECT_EQ(it().count(obj), 3u);
    it().update(0.5f);
    EXPECT_EQ(it().count(obj), 3u);
}

// No update comes between the requests and the stop, so an unchanged position afterwards shows
// that the stopped move never ran.
TEST_F(ArgTween, StopRemovesEveryTweenOfTheObject) {
    GameObject& other = engine.create_object("other");
    it().move_to(obj, {{"x", 1.0f}});
    it().scale_to(obj, {{"x", 2.0f}});
    it().move_to(other, {{"x", 1.0f}});
    it().stop(obj);
    EXPECT_EQ(it().count(obj), 0u);
    EXPECT_EQ(it().count(other), 1u);
    it().update(1);
    EXPECT_EQ(obj.position(), Vec3(0, 0, 0));
}

TEST_F(ArgTween, ManyObjectsKeepTheirOwnTweensThroughReplacementsStopsAndAGoneObject) {
    // Requests and stops between updates pile up replaced tweens until they
    // are cleared away: every object still sees exactly its own.
    std::vector<GameObject*> objs;
    for (int i = 0; i < 50; ++i) objs.push_back(&engine.create_object("o" + std::to_string(i)));
    for (int round = 1; round <= 5; ++round)
        for (GameObject* o : objs) it().move_to(*o, {{"x", float(round)}, {"time", 1.0f}});
    for (size_t i = 0; i < objs.size(); i += 2) it().stop(*objs[i]);
    // Half of the 50 objects were stopped and one of the 25 odd ones goes here, which leaves the
    // 24 expected below.
    objs[1]->destroy();
    frames(1);  // the destroyed object goes at the end of the frame
    GameObject& fresh = engine.create_object("fresh");
    EXPECT_EQ(it().count(fresh), 0u) << "a new object starts with none";
    EXPECT_EQ(it().count(), 24u) << "one for each odd object left";
    EXPECT_EQ(it().tweens_of(*objs[3]).size(), 1u);
    it().update(1);
    // Starts at 2 because objs[1] points to an object that no longer exists and must not be
    // touched.
    for (size_t i = 2; i < objs.size(); ++i) {
        SCOPED_TRACE(objs[i]->name());
        bool stopped = i % 2 == 0;
        EXPECT_EQ(it().count(*objs[i]), 0u);  // ended, or stopped
        EXPECT_FLOAT_EQ(objs[i]->position().x, stopped ? 0.0f : 5.0f) << "only the last request ran";
    }
}

// At 0.75 s the delay is over and the pulse is half done. The second spent paused must not count,
// so a further 0.25 s lands exactly on the cycle's end, where the scale is back at its start value
// 1.
TEST_F(ArgTween, PauseFreezesResumeGoesOnAndARepeatedRequestAddsNothing) {
    Args pulse{{"x", 1.07f}, {"y", 1.07f}, {"time", 0.5f}, {"delay", 0.5f}, {"loopType", "loop"}, {"easeType", "linear"}};
    it().scale_to(obj, pulse);
    it().update(0.75f);
    float x = obj.local_scale().x;
    it().pause(obj);
    EXPECT_TRUE(info(obj).paused);
    it().update(1);
    EXPECT_FLOAT_EQ(obj.local_scale().x, x);
    it().resume(obj);
    it().scale_to(obj, pulse);
    EXPECT_EQ(it().count(obj), 1u);
    it().update(0.25f);
    EXPECT_FLOAT_EQ(obj.local_scale().x, 1);  // the cycle ended and the next began
}

// Without a target the call goes to the moved object itself, as for "other". An empty operation
// name means no call, even when a target is given.
TEST_F(ArgTween, OnCompleteIsInvokedOnItsTarget) {
    GameObject& script = engine.create_object("scene7");
    GameObject& other = engine.create_object("other");
    GameObject& quiet = engine.create_object("quiet");
    it().move_to(obj, {{"x", 1.0f}, {"oncomplete", "jeckcall"}, {"oncompletetarget", &script}});
    it().move_to(other, {{"x", 1.0f}, {"oncomplete", "arrived"}});
    it().move_to(quiet, {{"x", 1.0f}, {"oncomplete", ""}, {"oncompletetarget", &script}});
    it().update(0.5f);
    EXPECT_TRUE(calls.empty());
    it().update(0.5f);
    using Call = std::pair<std::string, std::string>;
    EXPECT_EQ(calls, (std::vector<Call>{{"scene7", "jeckcall"}, {"other", "arrived"}}));
}

// A single update may cross several cycle ends and must report each: 1.25 s holds two full cycles
// of 0.5 s and half of a third.
TEST_F(ArgTween, LoopingTweenCallsOnCompleteAtEveryCycle) {
    it().scale_to(obj, {{"x", 2.0f}, {"time", 0.5f}, {"loopType", "pingpong"}, {"oncomplete", "cycle"}});
    it().update(1.25f);
    EXPECT_EQ(calls.size(), 2u);
}

// The handler changes the tweener's tweens while update is still working through them. The move it
// requests starts from 1 and gets no time from the update that created it, so half a second later
// it stands at 1 + 4 / 2 = 3.
TEST_F(ArgTween, OnCompleteMayStopAndRequestTweens) {
    GameObject& other = engine.create_object("other");
    it().set_invoker([&](GameObject& target, const std::string& op) {
        it().stop(target);  // its own, finished, and every other tween of it
        it().stop(other);
        it().move_to(target, {{"x", 5.0f}, {"time", 1}, {"easeType", "linear"}});
    });
    it().move_to(obj, {{"x", 1.0f}, {"time", 0.5f}, {"oncomplete", "next"}});
    it().scale_to(obj, {{"x", 2.0f}, {"time", 3}});
    it().move_to(other, {{"x", 1.0f}, {"time", 3}});
    it().update(0.5f);
    EXPECT_EQ(it().count(obj), 1u);
    EXPECT_EQ(it().count(other), 0u);
    it().update(0.5f);
    EXPECT_FLOAT_EQ(obj.position().x, 3);
}

// The update runs well past the tween's length, so a tween that had outlived its object would have
// made the call.
TEST_F(ArgTween, TweenOfAGoneObjectIsDropped) {
    it().move_to(obj, {{"x", 1.0f}, {"oncomplete", "never"}});
    obj.destroy();
    engine.step(sc::test::kFrame);  // the object goes at the end of the frame
    it().update(2);
    EXPECT_EQ(it().count(), 0u);
    EXPECT_TRUE(calls.empty());
}

// Time spent inactive isn't made up later: 0.5 s and 0.25 s of active time give 0.75, though a
// full second was passed to update.
TEST_F(ArgTween, WaitsWhileItsObjectIsInactive) {
    it().move_to(obj, {{"x", 1.0f}, {"easeType", "linear"}});
    it().update(0.5f);
    obj.set_active(false);
    it().update(0.25f);
    EXPECT_FLOAT_EQ(obj.position().x, 0.5f);
    obj.set_active(true);
    it().update(0.25f);
    EXPECT_FLOAT_EQ(obj.position().x, 0.75f);
}

// Has no behaviour of its own; it only serves as an asker that can be destroyed while its tweens
// run.
class Requester : public Behaviour {
public:
    const char* class_name() const override { return "Requester"; }
};

// Frames of the engine itself advance the tweens here. Losing the asker or the completion target
// doesn't stop a move; what counts is whether the moved object is still there.
TEST_F(ArgTween, TweensBelongToTheObjectNotToTheBehaviourThatAskedForThem) {
    GameObject& script = engine.create_object("script");
    GameObject& gone = engine.create_object("gone");
    auto& asker = script.add_behaviour<Requester>();
    engine.step(sc::test::kFrame);
    asker.engine().arg_tweens().move_to(obj, {{"x", 1.0f}, {"oncomplete", "done"}, {"oncompletetarget", &script}});
    asker.engine().arg_tweens().move_to(script, {{"x", 1.0f}, {"oncomplete", "done"}, {"oncompletetarget", &gone}});
    asker.destroy();
    gone.destroy();
    for (int f = 0; f < 61; ++f) engine.step(sc::test::kFrame);
    EXPECT_EQ(obj.position(), Vec3(1, 0, 0));
    EXPECT_EQ(script.position(), Vec3(1, 0, 0));
    using Call = std::pair<std::string, std::string>;
    EXPECT_EQ(calls, (std::vector<Call>{{"script", "done"}})) << "a completion target that is gone gets nothing";
}

// The replacement inherits neither the pause nor the loop, so it runs at once and ends after its
// own second.
TEST_F(ArgTween, ADifferentRequestReplacesAPausedOneAndRuns) {
    it().scale_to(obj, {{"x", 2.0f}, {"time", 1}, {"easeType", "linear"}, {"loopType", "loop"}});
    it().update(0.5f);
    it().pause(obj);
    it().scale_to(obj, {{"x", 1.0f}, {"time", 1}, {"easeType", "linear"}});
    ASSERT_EQ(it().count(obj), 1u);
    EXPECT_FALSE(info(obj).paused) << "the replacement is not paused";
    EXPECT_EQ(info(obj).loop, ArgTweener::Loop::None);
    it().update(0.5f);
    EXPECT_FLOAT_EQ(obj.local_scale().x, 1.25f) << "from 1.5, where the paused one stood, halfway back to 1";
    it().update(0.5f);
    EXPECT_EQ(it().count(obj), 0u);
}

// The update is four times the tween's length, yet gives one completion and no overshoot. A
// finished tween leaves nothing for a repeated request to match, so the same arguments are
// accepted again.
TEST_F(ArgTween, LoopTypeNoneEndsAfterOneCycleWithOneCompletion) {
    it().move_to(obj, {{"x", 2.0f}, {"time", 0.5f}, {"loopType", "none"}, {"oncomplete", "done"}});
    EXPECT_EQ(info(obj).loop, ArgTweener::Loop::None);
    it().update(2);
    EXPECT_EQ(obj.position(), Vec3(2, 0, 0));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(it().count(), 0u);
    // Done: the same request again is a new move, not a repeat of a running one.
    it().move_to(obj, {{"x", 2.0f}, {"time", 0.5f}, {"loopType", "none"}, {"oncomplete", "done"}});
    EXPECT_EQ(it().count(obj), 1u);
}

TEST_F(ArgTween, RotateToBringsTheTargetWithinOneTurnOfTheStartBeforeTheDuration) {
    struct Case {
        float start, target;  // degrees
        float from, to;       // what the tween then runs between
    };
    // The start is brought into 0 to 360 first; then a target more than 180 degrees away moves one
    // turn closer, once. So 350 to 10 becomes 350 to 370, and -30 to 30 becomes 330 to 390.
    // Exactly 180 either way stays as it is, and -1080 comes only as near as -720.
    const Case cases[] = {
        {0, 90, 0, 90},         {350, 10, 350, 370},  {10, 350, 10, -10},  {0, 270, 0, -90},
        {5, -5, 5, -5},         {0, -1080, 0, -720},  {720, 90, 0, 90},    {-30, 30, 330, 390},
        {0, 180, 0, 180},       {0, -180, 0, -180},   {5, -15000, 5, -14640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.target));
        GameObject& o = engine.create_object("spinner");
        o.set_local_euler({0, 0, c.start});
        it().rotate_to(o, {{"z", c.target}, {"speed", 10.0f}, {"easeType", "linear"}});
        // An update of no time starts the tween, which fills in from, to and duration without
        // moving the object.
        it().update(0.0f);
        auto all = it().tweens_of(o);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_FLOAT_EQ(all[0].from.z, c.from);
        EXPECT_FLOAT_EQ(all[0].to.z, c.to);
        EXPECT_FLOAT_EQ(all[0].duration, std::fabs(c.to - c.from) / 10) << "the duration comes from the adjusted angle";
        it().stop(o);
    }
}

TEST_F(ArgTween, ABadArgumentIsReportedAndTheRequestRunsWithTheDefault) {
    struct Case {
        Args args;
        const char* error;
    };
    const Case cases[] = {
        {{{"x", 1.0f}, {"speeed", 3.0f}}, "unknown argument \"speeed\""},
        {{{"x", 1.0f}, {"easeType", "easeOutQuadd"}}, "unknown ease \"easeOutQuadd\"; easeOutExpo instead"},
        {{{"x", 1.0f}, {"loopType", "bounce"}}, "\"loopType\" must be none, loop or pingPong"},
        {{{"x", 1.0f}, {"time", "soon"}}, "\"time\" must be a number"},
        {{{"x", 1.0f}, {"position", 2.0f}}, "\"position\" must be three numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Emptied for each case, so that the single line expected below belongs to this request.
        log.clear();
        GameObject& o = engine.create_object("mover");
        it().move_to(o, c.args);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], std::string("error: moveTo of \"mover\": ") + c.error);
        auto all = it().tweens_of(o);
        ASSERT_EQ(all.size(), 1u) << "the request still runs";
        EXPECT_EQ(all[0].loop, ArgTweener::Loop::None);
        it().update(0.5f);
        // The x argument is still honoured next to the bad one, and one second with easeOutExpo
        // stands in for an unusable time or ease.
        EXPECT_FLOAT_EQ(o.position().x, ease::out_expo(0.5f)) << "with the default time and ease";
        it().stop(o);
    }
}

}  // namespace arg_tween_tests

namespace arg_tween_tests {

// Adding 1/60 as a float sixty times needn't give exactly 1, yet the tween must neither need an
// extra frame nor end one early. The expected count is (delay + time) * fps, such as (0.5 + 1) *
// 60 = 90.
TEST_F(ArgTween, ATweenOfWholeFramesEndsOnItsLastFrame) {
    struct Case {
        float fps, delay, time;
        int frames;
    };
    for (const Case& c : {Case{60, 0, 1, 60}, Case{60, 0.5f, 1, 90}, Case{30, 0, 1.5f, 45}}) {
        SCOPED_TRACE(c.fps);
        obj.set_position({0, 0, 0});
        it().move_to(obj, {{"x", 1.0f}, {"time", c.time}, {"delay", c.delay}});
        int frames = 0;
        // The cap of 1000 turns a tween that never ends into a failed count instead of a hang.
        while (it().count() > 0 && frames < 1000) {
            it().update(1.0f / c.fps);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

}  // namespace arg_tween_tests

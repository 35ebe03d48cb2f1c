/*
 * Runs tweens by hand with chosen time steps and compares positions, scales, angles, counts and
 * callbacks with values that can be worked out on paper. A test requests a tween on an object,
 * shapes it with chained calls such as ease, delay and loops, then advances the clock with
 * tw().update() and looks at the object. Where a whole frame matters, as when an object or
 * behaviour is destroyed or an error is logged, engine.step() advances it instead. Linear easing
 * keeps the halfway values simple. Callbacks capture locals of the test by reference, so they may
 * run only while the test body does.
 */
#include "platform/engine/tween.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/engine_fixture.hpp"

namespace tween_tests {

using namespace sc;

class Tween : public sc::test::EngineTest {
protected:
    Tweener& tw() { return engine.tweens(); }
    // Set up after the base class, so the engine exists by then. It starts at the origin with
    // scale 1, which the expected values below rely on.
    GameObject& obj = engine.create_object("obj");
};

TEST_F(Tween, DefaultEaseIsOutQuad) {
    tw().move(obj, {10, 0, 0}, 1);
    tw().update(0.5f);
    // Out-quad is 1 - (1 - u)², so halfway in time gives 0.75 and x is 7.5, where linear would
    // give 5. The end is compared exactly: a tween lands on its target, not near it.
    EXPECT_FLOAT_EQ(obj.position().x, 10 * ease::out_quad(0.5f));
    tw().update(0.5f);
    EXPECT_EQ(obj.position(), Vec3(10, 0, 0));
}

TEST_F(Tween, TakesItsStartValueAfterTheDelay) {
    tw().move(obj, {10, 0, 0}, 1).ease(ease::linear).delay(0.5f);
    tw().update(0.25f);
    EXPECT_EQ(obj.position(), Vec3(0, 0, 0));
    obj.set_position({2, 0, 0});  // moved while the tween waits
    // The two quarters use up the delay exactly. The tween starts now and reads x = 2 as its
    // start, so half a second later it is at 2 + 8 * 0.5 = 6; a start taken at the request would
    // give 5.
    tw().update(0.25f);
    EXPECT_FLOAT_EQ(obj.position().x, 2);
    ASSERT_TRUE(tw().tweens_of(obj)[0]->playing_started());
    tw().update(0.5f);
    EXPECT_FLOAT_EQ(obj.position().x, 6);
}

TEST_F(Tween, MoveXChangesOnlyX) {
    obj.set_position({1, 2, 3});
    tw().move_x(obj, 5, 1).ease(ease::linear);
    tw().update(0.5f);
    // A tween that wrote the whole position would put y back to 2 in the next update.
    obj.set_position({obj.position().x, 7, 3});  // someone else moves y meanwhile
    tw().update(0.5f);
    EXPECT_EQ(obj.position(), Vec3(5, 7, 3));
}

TEST_F(Tween, ScaleWritesLocalScale) {
    GameObject& child = engine.create_object("child", &obj);
    // The parent's scale of 2 makes local and world scale differ, so a tween that wrote the world
    // scale would miss the 3.
    obj.set_local_scale({2, 2, 2});
    tw().scale(child, {3, 3, 0}, 1).ease(ease::linear);
    tw().update(1);
    EXPECT_EQ(child.local_scale(), Vec3(3, 3, 0));
}

TEST_F(Tween, YoyoReturnsToStartOnEvenLoops) {
    // Each way counts as a loop, so four loops are two round trips between 1 and 2.
    tw().scale(obj, {2, 2, 2}, 1).ease(ease::linear).loops(4, LoopType::Yoyo);
    tw().update(0.25f);
    EXPECT_FLOAT_EQ(obj.local_scale().x, 1.25f);
    tw().update(0.75f);
    EXPECT_EQ(obj.local_scale(), Vec3(2, 2, 2));
    tw().update(0.25f);  // on the way back
    EXPECT_FLOAT_EQ(obj.local_scale().x, 1.75f);
    tw().update(0.75f);
    EXPECT_EQ(obj.local_scale(), Vec3(1, 1, 1));
    // One update covers the third and fourth loop. An even count ends back at the start, and the
    // finished tween is gone.
    tw().update(2);
    EXPECT_EQ(obj.local_scale(), Vec3(1, 1, 1));
    EXPECT_EQ(tw().count(), 0u);
}

TEST_F(Tween, RestartLoopsBeginAgainFromTheStartCarryingTheRest) {
    tw().move(obj, {10, 0, 0}, 1).ease(ease::linear).loops(3);
    // One loop ends at 1 s and the remaining 0.25 s goes into the next, which gives 2.5. If the
    // rest were dropped at the border, x would be 0.
    tw().update(1.25f);
    EXPECT_FLOAT_EQ(obj.position().x, 2.5f);
    EXPECT_EQ(tw().tweens_of(obj)[0]->completed_loops(), 1);
    // The clock is now at 3.25 s, past the third loop. The surplus is cut off and the object stays
    // on the target.
    tw().update(2);
    EXPECT_EQ(obj.position(), Vec3(10, 0, 0));
    EXPECT_EQ(tw().count(), 0u);
}

TEST_F(Tween, IncrementalLoopsAccumulate) {
    tw().move_x(obj, 10, 1).ease(ease::linear).loops(3, LoopType::Incremental);
    // Two full loops of 10 and half of the third make 25. Each loop starts where the one before
    // ended, so the tween finishes on 30, not on the 10 it was given.
    tw().update(2.5f);
    EXPECT_FLOAT_EQ(obj.position().x, 25);
    tw().update(1);
    EXPECT_FLOAT_EQ(obj.position().x, 30);
    EXPECT_EQ(tw().count(), 0u);
}

TEST_F(Tween, EndlessIncrementalSpinKeepsItsRate) {
    tw().rotate_by(obj, {0, 0, 360}, 2, Space::Self).ease(ease::linear).loops(-1, LoopType::Incremental);
    for (int i = 0; i < 600; ++i) tw().update(1.0f / 60);  // 10 s
    // Ten seconds at 2 s a turn are five turns, 5 * 360 = 1800. The angle is not wrapped to one
    // turn, and the tolerance allows for 600 rounded steps.
    EXPECT_NEAR(obj.local_euler().z, 1800, 0.05);
    EXPECT_EQ(tw().count(), 1u);
}

TEST_F(Tween, TwoRotateBySpinsOnOneObjectAddUp) {
    for (Space s : {Space::Self, Space::World})
        tw().rotate_by(obj, {0, 0, 360}, 2, s).ease(ease::linear).loops(-1, LoopType::Incremental);
    for (int i = 0; i < 60; ++i) tw().update(1.0f / 60);
    // Each spin adds its own 180 degrees in this second. If each wrote an absolute angle, the
    // later one would overwrite the other and the result would be 180.
    EXPECT_NEAR(obj.local_euler().z, 360, 0.01);
}

TEST_F(Tween, ASecondSpinAddedLaterDoublesTheRate) {
    // A wheel spinning by -360 per 2 s is spun once more: it then turns twice as fast.
    tw().rotate_by(obj, {0, 0, -360}, 2).ease(ease::linear).loops(-1, LoopType::Incremental);
    for (int i = 0; i < 60; ++i) tw().update(1.0f / 60);
    EXPECT_NEAR(obj.local_euler().z, -180, 0.01);
    tw().rotate_by(obj, {0, 0, -360}, 2).ease(ease::linear).loops(-1, LoopType::Incremental);
    for (int i = 0; i < 60; ++i) tw().update(1.0f / 60);
    // The first second gave -180; with two spins the next adds -360, which makes -540.
    EXPECT_NEAR(obj.local_euler().z, -540, 0.02);
    EXPECT_EQ(tw().kill(obj), 2);
}

TEST_F(Tween, RotateToGoesTheShortestWay) {
    obj.set_local_euler({0, 0, 350});
    tw().rotate_to(obj, {0, 0, 10}, 1).ease(ease::linear);
    tw().update(0.5f);
    // From 350 to 10 the short way is 20 degrees forward, not 340 back, so halfway lies at 360.
    // The last update then writes 10 instead of 370.
    EXPECT_FLOAT_EQ(obj.local_euler().z, 360);
    tw().update(0.5f);
    EXPECT_FLOAT_EQ(obj.local_euler().z, 10) << "it ends on the angle asked for, not a turn beyond it";
}

TEST_F(Tween, JumpArcsAndLandsExactlyOnTarget) {
    tw().jump(obj, {4, 0, 0}, 1.5f, 1, 1).ease(ease::linear);
    tw().update(0.25f);
    // The arc is 4 * h * u * (1 - u): with h = 1.5 and u = 0.25 that is 1.125. It peaks at u = 0.5
    // and is back to exactly 0 on landing.
    EXPECT_FLOAT_EQ(obj.position().y, 1.5f * 0.75f) << "a parabola: three quarters of the height a quarter in";
    tw().update(0.25f);
    EXPECT_FLOAT_EQ(obj.position().x, 2);
    EXPECT_FLOAT_EQ(obj.position().y, 1.5f);
    tw().update(0.5f);
    EXPECT_EQ(obj.position(), Vec3(4, 0, 0));
}

TEST_F(Tween, RestartRewindsToTheStartAndWaitsTheDelayAgain) {
    tw().scale(obj, {2, 2, 2}, 1).ease(ease::linear).delay(0.5f).loops(-1);
    // Half a second of this goes to the delay and half to the tween, so the scale is 1.5.
    tw().update(1);
    EXPECT_FLOAT_EQ(obj.local_scale().x, 1.5f);
    tw().pause(obj);
    // Restart also lifts the pause, and its result is the number of tweens it touched.
    EXPECT_EQ(tw().restart(obj), 1);
    EXPECT_EQ(obj.local_scale(), Vec3(1, 1, 1));
    EXPECT_FALSE(tw().tweens_of(obj)[0]->paused());
    tw().update(0.4f);
    EXPECT_EQ(obj.local_scale(), Vec3(1, 1, 1));
    // With the 0.4 s before, one second has passed since the restart: 0.5 s of delay again and 0.5
    // s of tween.
    tw().update(0.6f);
    EXPECT_FLOAT_EQ(obj.local_scale().x, 1.5f);
}

TEST_F(Tween, PauseFreezesAndPlayResumes) {
    tw().move(obj, {10, 0, 0}, 1).ease(ease::linear);
    tw().update(0.5f);
    EXPECT_EQ(tw().pause(obj), 1);
    // A full second would finish the tween if paused time counted. It still needs its own half
    // second after play().
    tw().update(1);
    EXPECT_FLOAT_EQ(obj.position().x, 5);
    EXPECT_EQ(tw().play(obj), 1);
    tw().update(0.5f);
    EXPECT_EQ(obj.position(), Vec3(10, 0, 0));
}

TEST_F(Tween, KillRemovesWithoutCompleting) {
    int completed = 0;
    tw().move(obj, {10, 0, 0}, 1).on_complete(Callback::unowned([&] { ++completed; }));
    tw().update(0.5f);
    // Taken from the object because the default ease is not linear. Kill must leave it where it
    // is, neither at the target nor back at the start.
    float x = obj.position().x;
    EXPECT_EQ(tw().kill(obj), 1);
    tw().update(1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tw().count(), 0u);
    EXPECT_FLOAT_EQ(obj.position().x, x);
}

// Six objects with two tweens each, half a second into a second: pausing,
// playing, restarting or killing the tweens of some touches only theirs,
// also once the killed ones have been swept away (past half of all), and
// the rest complete in the order they were requested.
TEST_F(Tween, ActingOnSomeObjectsLeavesTheOthersTweensAlone) {
    enum class Op { Pause, Play, Restart, Kill };
    struct Case {
        const char* what;
        std::vector<std::pair<Op, int>> ops;
        std::string completed;  // in the next half second, by object
        size_t left;            // tweens after it (paused or restarted)
    };
    // With 12 tweens in the list, the last case kills 8, which is past half, and then pauses
    // object 0. Just object 5 completes, and the two paused tweens are left.
    const Case cases[] = {
        {"pause one", {{Op::Pause, 2}}, "01345", 2},
        {"pause and play again", {{Op::Pause, 2}, {Op::Play, 2}}, "012345", 0},
        {"restart one", {{Op::Restart, 3}}, "01245", 2},
        {"kill one", {{Op::Kill, 2}}, "01345", 0},
        {"kill most, then pause one left", {{Op::Kill, 1}, {Op::Kill, 2}, {Op::Kill, 3}, {Op::Kill, 4}, {Op::Pause, 0}},
         "5", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Paused and restarted tweens of the case before would still be in the list and spoil the
        // total count.
        tw().clear();
        std::string completed;
        std::vector<GameObject*> objs;
        for (int i = 0; i < 6; ++i) {
            GameObject& o = engine.create_object("o" + std::to_string(i));
            objs.push_back(&o);
            // Each completion adds its object's digit, so the string shows both who finished and
            // in what order. The index is captured by value because the loop changes it.
            tw().move(o, {1, 0, 0}, 1).on_complete(Callback::unowned([&completed, i] { completed += char('0' + i); }));
            tw().scale(o, {2, 2, 2}, 1);
        }
        tw().update(0.5f);
        for (auto [op, i] : c.ops) {
            GameObject& o = *objs[size_t(i)];
            int touched = op == Op::Pause ? tw().pause(o) : op == Op::Play ? tw().play(o)
                          : op == Op::Restart ? tw().restart(o) : tw().kill(o);
            EXPECT_EQ(touched, 2);
        }
        for (size_t i = 0; i < objs.size(); ++i) {
            bool killed = std::count(c.ops.begin(), c.ops.end(), std::pair{Op::Kill, int(i)}) > 0;
            // Asked before the next update: killed tweens stop counting at once, even if they have
            // not yet been swept out of the list.
            EXPECT_EQ(tw().count(*objs[i]), killed ? 0u : 2u) << i;
        }
        tw().update(0.5f);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(tw().count(), c.left);
        for (GameObject* o : objs) o->destroy();
        // A frame of no length, enough for the destroyed objects to go before the next case
        // creates its own.
        engine.step(0);
    }
}

// Killed, a tween holds on to nothing its completion captured.
TEST_F(Tween, AKilledTweenLetsGoOfItsCompletionAtOnce) {
    GameObject& other = engine.create_object("other");
    // Three more tweens keep the killed one at a quarter of the list, below the half at which
    // killed ones are swept away. The completion therefore has to be released by kill() itself.
    for (int i = 0; i < 3; ++i) tw().move(other, {1, 0, 0}, 1);
    auto held = std::make_shared<int>(0);
    tw().move(obj, {1, 0, 0}, 1).on_complete(Callback::unowned([held] {}));
    // One count for the local and one for the copy inside the callback.
    EXPECT_EQ(held.use_count(), 2);
    tw().kill(obj);
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(Tween, OnCompleteFiresOnceWhenAllLoopsEnd) {
    int completed = 0;
    tw().move(obj, {1, 0, 0}, 1).loops(3, LoopType::Yoyo).on_complete(Callback::unowned([&] { ++completed; }));
    // Just short of three loops of one second. Two loops have ended by now, and neither may fire
    // the callback.
    tw().update(2.9f);
    EXPECT_EQ(completed, 0);
    tw().update(0.1f);
    EXPECT_EQ(completed, 1);
    tw().update(5);
    EXPECT_EQ(completed, 1);
    // An odd number of yoyo loops ends at the far side.
    EXPECT_EQ(obj.position(), Vec3(1, 0, 0));
}

TEST_F(Tween, EndlessLoopsNeverComplete) {
    int completed = 0;
    tw().scale(obj, {2, 2, 2}, 0.5f).loops(-1).on_complete(Callback::unowned([&] { ++completed; }));
    // Ten seconds are 20 loops of half a second, each end a chance to complete by mistake.
    for (int i = 0; i < 10; ++i) tw().update(1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tw().count(obj), 1u);
}

TEST_F(Tween, CallbackMayKillItsOwnAndOtherTweens) {
    GameObject& other = engine.create_object("other");
    tw().scale(obj, {2, 2, 2}, 5);
    // The callback runs in the middle of an update, so these kills change the list while it is
    // being walked: the finished tween itself, one before it and one after it.
    tw().move(obj, {1, 0, 0}, 0.5f).on_complete(Callback::unowned([&] {
        tw().kill(obj);
        tw().kill(other);
    }));
    tw().move(other, {1, 0, 0}, 1);  // after the callback's tween in the list
    tw().update(0.5f);
    // The tween of the other object is gone in the same update, although its own turn comes after
    // the callback.
    EXPECT_EQ(tw().count(), 0u);
    tw().update(1);
    EXPECT_EQ(tw().count(), 0u);
}

TEST_F(Tween, CallbackMayAddTweensThatThenRun) {
    int second_done = 0;
    tw().move(obj, {1, 0, 0}, 1).ease(ease::linear).on_complete(Callback::unowned([&] {
        tw().move(obj, {1, 5, 0}, 1).ease(ease::linear).on_complete(Callback::unowned([&] { ++second_done; }));
        for (int i = 0; i < 20; ++i) tw().scale(obj, {1, 1, 1}, 1);  // makes the vector grow
    }));
    tw().update(1);
    EXPECT_EQ(obj.position(), Vec3(1, 0, 0));  // the new tweens start with the next update
    // The new move and 20 scales; the move that finished is no longer counted.
    EXPECT_EQ(tw().count(obj), 21u);
    // The new tweens get this whole second, so the second move ends at exactly y = 5. Had they
    // taken time from the update that added them, they would have ended early.
    tw().update(1);
    EXPECT_EQ(second_done, 1);
    EXPECT_EQ(obj.position(), Vec3(1, 5, 0));
}

TEST_F(Tween, TweenOfAGoneObjectIsDropped) {
    int completed = 0;
    tw().move(obj, {10, 0, 0}, 1).on_complete(Callback::unowned([&] { ++completed; }));
    obj.destroy();
    engine.step(sc::test::kFrame);  // the object goes at the end of the frame
    // Long enough to finish the tween, had it been kept. It is dropped without its completion,
    // which might expect the object to be there.
    tw().update(2);
    EXPECT_EQ(tw().count(), 0u);
    EXPECT_EQ(completed, 0);
}

// Every loop type of an absolute and of a relative tween against its closed
// form, sampled inside each of three loops and after the end. Frames of
// 1/64 s keep the clock exact, so only the eases' rounding shows.
struct LoopCase {
    const char* name;
    bool relative;  // rotate_by 90 degrees, else scale x from 1 to 3
    LoopType type;
};

// Written out again in double instead of calling the engine's ease, so that the test does not
// compare the code with itself.
double ref_out_quad(double u) { return 1 - (1 - u) * (1 - u); }

// The value at time T of three loops of one second each.
double loop_formula(const LoopCase& c, double T) {
    double start = c.relative ? 0 : 1, change = c.relative ? 90 : 2;
    // k is the number of loops finished and u how far the current one has come: 2.125 gives k = 2
    // and u = 0.125.
    int k = int(std::floor(T));
    double u = T - k;
    if (k >= 3) {  // finished: where the last loop ends
        if (c.type == LoopType::Incremental) return start + 3 * change;
        if (c.type == LoopType::Yoyo) return start + change;  // an odd count ends forwards
        return start + change;
    }
    switch (c.type) {
        case LoopType::Restart: return start + change * ref_out_quad(u);
        // Odd loops run backwards through the same curve. At 1.25 the ease is taken at 0.75, which
        // gives 0.9375 and a scale of 1 + 2 * 0.9375 = 2.875.
        case LoopType::Yoyo: return start + change * ref_out_quad(k % 2 ? 1 - u : u);
        case LoopType::Incremental: return start + change * (k + ref_out_quad(u));
    }
    return 0;
}

TEST_F(Tween, LoopTypesFollowTheirFormulas) {
    const LoopCase cases[] = {
        {"scale restart", false, LoopType::Restart},    {"scale yoyo", false, LoopType::Yoyo},
        {"scale incremental", false, LoopType::Incremental}, {"rotate_by restart", true, LoopType::Restart},
        {"rotate_by yoyo", true, LoopType::Yoyo},        {"rotate_by incremental", true, LoopType::Incremental},
    };
    // Each time is a whole number of 1/64 s steps, and none lies on a loop border, where the end
    // of one loop and the start of the next would both be fair answers. The last lies past the
    // end.
    const double times[] = {0.25, 0.75, 1.25, 1.5, 2.125, 2.875, 3.5};
    for (const LoopCase& c : cases)
        for (double T : times) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(T));
            // A new object for each sample, because rotate_by adds to the angle already there.
            GameObject& o = engine.create_object("looper");
            if (c.relative) tw().rotate_by(o, {0, 0, 90}, 1).loops(3, c.type);
            else tw().scale(o, {3, 1, 1}, 1).loops(3, c.type);
            for (int f = 0; f < int(T * 64); ++f) tw().update(1.0f / 64);
            double got = c.relative ? o.local_euler().z : o.local_scale().x;
            // Angles reach 270 and scales 7, and single precision rounds more coarsely at larger
            // values, hence the wider tolerance for degrees.
            EXPECT_NEAR(got, loop_formula(c, T), c.relative ? 1e-3 : 1e-5);
            tw().kill(o);
        }
}

TEST_F(Tween, SeveralTweensOnOneObjectEachCompleteOnTheirOwn) {
    // A pulse added each turn, the old ones never killed (and a move beside them).
    std::vector<std::string> done;
    auto pulse = [&](const std::string& id) {
        // The id is copied because the callback runs long after pulse() has returned. Two loops of
        // 0.5 s make each pulse last one second, or 60 frames.
        tw().scale(obj, {1.2f, 1.2f, 1}, 0.5f).loops(2, LoopType::Yoyo).on_complete(Callback::unowned([&done, id] { done.push_back(id); }));
    };
    tw().move(obj, {3, 0, 0}, 1.5f).on_complete(Callback::unowned([&] { done.push_back("move"); }));
    pulse("first");
    for (int f = 0; f < 30; ++f) tw().update(1.0f / 60);
    // Added at frame 30, so it ends on frame 90, the same frame as the 1.5 s move.
    pulse("second");
    EXPECT_EQ(tw().count(obj), 3u);
    for (int f = 0; f < 30; ++f) tw().update(1.0f / 60);
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    // Up to frame 89, one short of the end of both remaining tweens.
    for (int f = 0; f < 29; ++f) tw().update(1.0f / 60);
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    tw().update(1.0f / 60);  // both end on frame 90, in the order they were added
    EXPECT_EQ(done, (std::vector<std::string>{"first", "move", "second"}));
    EXPECT_EQ(obj.position(), Vec3(3, 0, 0));
    EXPECT_EQ(tw().count(), 0u);
}

// A callback made through a behaviour's guard belongs to the behaviour: once
// it is destroyed, the tween still runs on its object but calls nothing.
class Waiter : public Behaviour {
public:
    const char* class_name() const override { return "Waiter"; }
};

TEST_F(Tween, ACompletionOfADestroyedBehaviourIsNeverCalled) {
    GameObject& holder = engine.create_object("holder");
    auto& kept = holder.add_behaviour<Waiter>();
    auto& doomed = holder.add_behaviour<Waiter>();
    engine.step(sc::test::kFrame);
    int kept_calls = 0, doomed_calls = 0;
    tw().move(obj, {1, 0, 0}, 0.5f).on_complete(kept.guard([&] { ++kept_calls; }));
    // Both tweens bring x to 1 in the same time, so the final position does not depend on which of
    // them writes last.
    tw().move_x(obj, 1, 0.5f).on_complete(doomed.guard([&] { ++doomed_calls; }));
    doomed.destroy();
    for (int f = 0; f < 60; ++f) engine.step(sc::test::kFrame);
    EXPECT_EQ(obj.position(), Vec3(1, 0, 0)) << "the tweens themselves go on";
    EXPECT_EQ(kept_calls, 1);
    EXPECT_EQ(doomed_calls, 0);
}

TEST_F(Tween, AFailingCompletionIsLoggedAndTheOtherTweensOfTheFrameRunOn) {
    GameObject& other = engine.create_object("other");
    // The failing tween is requested first, so its exception is thrown before the other one has
    // had its turn in that frame.
    tw().move(obj, {1, 0, 0}, 0.5f).on_complete(Callback::unowned([] { throw ScriptError("scene \"t\" has no object \"x\""); }));
    tw().move(other, {2, 0, 0}, 0.5f).ease(ease::linear);
    for (int f = 0; f < 30; ++f) engine.step(sc::test::kFrame);
    EXPECT_TRUE(log.contains("error: scene \"t\" has no object \"x\""));
    EXPECT_FLOAT_EQ(other.position().x, 2) << "the tween after the failing one was not skipped";
}


// Frames of a fixed clock until a tween ends; frame times do not add up
// exactly in single precision, and a tween of whole frames must not lose one.
struct FrameCase {
    float fps, delay, duration;
    int frames;
};
// The frame count is (delay + duration) * fps, for example (0.2 + 0.3) * 50 = 25. Steps such as
// 1/60 and 1/50 have no exact single-precision value, so a plain sum may fall a hair short.
const FrameCase kFrameCases[] = {{60, 0, 1, 60}, {60, 0.5f, 1, 90}, {30, 0, 1.5f, 45}, {50, 0.2f, 0.3f, 25}};

TEST_F(Tween, ATweenOfWholeFramesEndsOnItsLastFrame) {
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.fps);
        SCOPED_TRACE(c.duration);
        // The case before left the object on the target.
        obj.set_position({0, 0, 0});
        bool done = false;
        tw().move(obj, {1, 0, 0}, c.duration).delay(c.delay).on_complete(Callback::unowned([&] { done = true; }));
        int frames = 0;
        // The limit turns a tween that never ends into a failed comparison instead of a hang.
        while (!done && frames < 1000) {
            tw().update(1.0f / c.fps);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

}  // namespace tween_tests

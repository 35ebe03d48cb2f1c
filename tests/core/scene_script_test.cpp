// The scene frame: orientation and back-key rules, the completion and the
// "next" button, the success cue and the building colour.

#include "core/scene_script.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.hpp"
#include "core/sounding.hpp"
#include "core/sprite_button.hpp"
#include "support/cue_objects.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

// count_extra is a free function with no object to keep a count in, so the count lives here; SetUp
// zeroes it, or one test's calls would show up in the next.
int extra_calls = 0;
void count_extra() { ++extra_calls; }

// A play scene that ends a job: stops a sound, hides a button, calls an
// extra act and unlocks "level2_saves".
class endscene : public SceneScript {
public:
    endscene()
        : SceneScript({.next_scene = "scene1",
                       .progress_key = kLevel2Saves,
                       .stop_sounds = {"engine"},
                       .hide = {"crane"},
                       .also = &count_extra}) {}
    const char* class_name() const override { return "endscene"; }
    // Starts from the base class's table so that its operations stay reachable through this
    // override, then adds "paint", which lets a test run colour_building by name. The table is
    // static and so built once, on the first call.
    const Operations& operations() const override {
        static const Operations ops = Operations{}.add_all(SceneScript::operations()).add("paint", &endscene::paint);
        return ops;
    }
    void paint() { colour_building(); }
    int backs = 0;

protected:
    // Replaces the base handling with a count, which the back-key test reads.
    void on_back_key() override { ++backs; }
};

// A scene whose next scene does not exist, so that it stays after "next".
class deadend : public SceneScript {
public:
    deadend() : SceneScript({"no_such_scene"}) {}
    const char* class_name() const override { return "deadend"; }
};

// A scene that keeps the orientation the scenes before it set.
class drive : public SceneScript {
public:
    drive() : SceneScript({"scene8"}, OrientationRule::Inherit) {}
    const char* class_name() const override { return "drive"; }
};

// Puts the given class on "stage", the object that each test sends to and that "next" targets with
// "nxt_btn". "next" starts transparent with its button disabled, so a test that finds it visible
// or enabled has seen the script do it.
std::string scene_json(const char* script) {
    return R"({"objects": [)" + test::cue_objects() + R"(
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}},
  {"name": "stage", "behaviours": [{"class": ")" + script + R"("}]},
  {"name": "particles", "behaviours": [{"class": "sounding"}]},
  {"name": "engine", "audio": {"loop": true}},
  {"name": "crane", "sprite": {}},
  {"name": "p1", "sprite": {}}, {"name": "p2", "sprite": {}}, {"name": "p3", "sprite": {}}, {"name": "p4", "sprite": {}},
  {"name": "next", "position": [3, -3, 0], "sprite": {"size": [1, 1], "color": [1, 1, 1, 0]},
   "behaviours": [{"class": "SpriteButton", "enabled": false, "targetObject": "stage", "TouchUp": "nxt_btn"}]}
]})";
}

class SceneScriptTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The manager is shared by the whole process, so it is reset on both sides of a test:
        // "snd" or a colour left behind would shift the expected cues.
        GameManager::reset_for_tests();
        extra_calls = 0;
        // The scene text names these classes, so they must be registered before load() builds it.
        registry.add<endscene>("endscene");
        registry.add<drive>("drive");
        registry.add<deadend>("deadend");
    }
    void TearDown() override { GameManager::reset_for_tests(); }
    void load(const char* script) {
        ASSERT_TRUE(load_fixture("frame", scene_json(script))) << engine.last_load_error();
        frames(1);
    }
    GameObject& obj(const char* name) { return *engine.find(name); }
    // A whole tap: the press, the button's scale-up, the release and its scale-back.
    void tap(const char* name) {
        // The press point comes from the object's world position, so it follows the scene's
        // camera. Six frames at 60 a second are 0.1 s, twice the button's 0.05 s scale time, so
        // each half of the tap is over before the next begins.
        Vec3 s = engine.world_to_screen(obj(name).position());
        engine.input().press({s.x, s.y});
        frames(6);
        engine.input().release();
        frames(6);
    }
};

TEST_F(SceneScriptTest, CompletionShowsAndPulsesNextAfterTheScenesOwnActs) {
    load("endscene");
    // The sound has to be playing first, or the check that it was stopped would pass with nothing
    // done.
    obj("engine").audio().play();
    obj("stage").send("loadscene");

    EXPECT_FALSE(obj("engine").audio().playing);
    // Hiding leaves the object in place and takes only its alpha to 0.
    EXPECT_EQ(obj("crane").sprite().color, (Color{255, 255, 255, 0}));
    EXPECT_EQ(extra_calls, 1);
    EXPECT_EQ(obj("next").sprite().color, (Color{255, 255, 255, 255}));
    EXPECT_TRUE(obj("next").get_behaviour<SpriteButton>()->enabled());
    auto pulse = engine.arg_tweens().tweens_of(obj("next"));
    ASSERT_EQ(pulse.size(), 1u);
    EXPECT_EQ(pulse[0].kind, ArgTweener::Kind::Scale);
    EXPECT_EQ(pulse[0].loop, ArgTweener::Loop::Loop);
    frames(1);
    // Fetched again after the frame, so that duration and target are read from the tween as it
    // runs.
    pulse = engine.arg_tweens().tweens_of(obj("next"));
    EXPECT_FLOAT_EQ(pulse[0].duration, 1.0f);
    EXPECT_EQ(pulse[0].to, (Vec3{1.07f, 1.07f, 1}));
}

TEST_F(SceneScriptTest, NextDisablesItselfUnlocksOnlyWhileLockedAndLoadsOnce) {
    // A stored 0 means level 2 is still locked and must become 1; a stored 1 must stay 1, not be
    // counted up.
    struct Case { int stored; int after; };
    for (Case c : {Case{0, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.stored);
        settings.set(kLevel2Saves, c.stored);
        load("endscene");
        int loads = 0;
        int listener = engine.on_scene_loaded([&](const std::string& name) { loads += name == "scene1"; });
        obj("stage").send("loadscene");
        auto* next = obj("next").get_behaviour<SpriteButton>();
        // Starts as true so that the check below also fails if the event never fires. The callback
        // notes the button's state at the moment of the event, which cannot be read later, once
        // the scene has been replaced.
        bool enabled_after_touch_up = true;
        next->ButtonPressedEvent.push_back([&](SpriteButton& b) { enabled_after_touch_up = b.enabled(); });
        frames(1);
        tap("next");
        EXPECT_FALSE(enabled_after_touch_up);  // before the scene changes
        EXPECT_EQ(settings.get(kLevel2Saves), c.after);
        EXPECT_EQ(engine.requested_scene(), "scene1");
        // Half a second more, time for a second load to show up in the count if one had been asked
        // for.
        frames(30);
        EXPECT_EQ(loads, 1);
        // The listener holds a reference to this iteration's "loads", so it has to go before that
        // variable does.
        engine.remove_scene_listener(listener);
    }
}

// The scene stays (its next one cannot load), so the second tap really
// reaches "next": the first one has disabled it, and only one load is asked for.
TEST_F(SceneScriptTest, NextTappedTwiceAsksForOneLoad) {
    load("deadend");
    obj("stage").send("loadscene");
    frames(1);
    tap("next");
    tap("next");
    frames(30);
    int attempts = 0;
    // A load that cannot start leaves a line with this text, so matching lines count the loads
    // asked for. Each line adds 0 or 1, as the comparison is a bool.
    for (const std::string& line : log.lines()) attempts += line.find("\"no_such_scene\" not started") != std::string::npos;
    EXPECT_EQ(attempts, 1);
    EXPECT_FALSE(obj("next").get_behaviour<SpriteButton>()->enabled());
}

TEST_F(SceneScriptTest, DisabledNextIgnoresTaps) {
    load("endscene");
    // No "loadscene" was sent, so the button is still disabled as the scene text made it.
    tap("next");
    frames(30);
    EXPECT_NE(engine.requested_scene(), "scene1");
    EXPECT_EQ(settings.get(kLevel2Saves), 0);
}

TEST_F(SceneScriptTest, OrientationIsForcedEveryFrameUnlessInherited) {
    load("endscene");
    // Turned the wrong way by hand after the scene has started: a rule applied only at the start
    // would leave it in portrait.
    engine.set_orientation(ScreenOrientation::Portrait);
    frames(1);
    EXPECT_EQ(engine.orientation(), ScreenOrientation::LandscapeLeft);

    load("drive");
    engine.set_orientation(ScreenOrientation::Portrait);
    frames(1);
    EXPECT_EQ(engine.orientation(), ScreenOrientation::Portrait);
}

TEST_F(SceneScriptTest, BackKeyReachesTheSceneOnlyInTheFrameItIsReleased) {
    load("endscene");
    // Set once and not cleared here, so a release that outlived its frame would be counted up to
    // three times.
    engine.input().back_released = true;
    frames(3);
    EXPECT_EQ(obj("stage").get_behaviour<endscene>()->backs, 1);
}

TEST_F(SceneScriptTest, CuesCycleOneToTenAcrossTheRun) {
    load("endscene");
    GameManager::Instance().snd = 7;  // left by earlier scenes
    for (int i = 0; i < 14; ++i) obj("particles").send("all_sound");
    EXPECT_EQ(GameManager::Instance().snd, 1);  // 8, 9, 10, 1 ... 10, 1
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        // From 7, the fourteen sends play 8, 9, 10, then 1 to 10, then 1 again: 3 + 10 + 1. So 1,
        // 8, 9 and 10 come up twice and 2 to 7 once, and the sound, the task and the particles of
        // a number go together.
        unsigned expected = (n == 1 || n >= 8) ? 2 : 1;
        std::string k = std::to_string(n);
        EXPECT_EQ(engine.find("greet" + k)->audio().plays, expected);
        EXPECT_EQ(engine.find("task" + k)->audio().plays, expected);
        EXPECT_EQ(engine.find("pr" + k)->particles().plays, expected);
    }
}

TEST_F(SceneScriptTest, BuildingTakesTheStoredColourOrTheDefault) {
    struct Case { bool stored; int index; int expected; };
    // The case with nothing stored must come first, because later ones leave a value in the
    // settings. Index 9 stands for a stored value that names no colour and ends at colour 0.
    for (Case c : {Case{false, 0, 0}, Case{true, 3, 3}, Case{true, 1, 1}, Case{true, 9, 0}}) {
        SCOPED_TRACE(c.index);
        if (c.stored) settings.set(kBuildingColor, c.index);
        load("endscene");
        obj("stage").send("paint");
        for (const char* p : {"p1", "p2", "p3", "p4"})
            EXPECT_EQ(obj(p).sprite().color, GameManager::Instance().clr[size_t(c.expected)]) << p;
    }
}

}  // namespace
}  // namespace sc

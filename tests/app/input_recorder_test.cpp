// A session's input written frame by frame replays to the same state.

#include <gtest/gtest.h>

#include <sstream>

#include "app/automation.hpp"
#include "app/game.hpp"
#include "app/input_recorder.hpp"
#include "support/replay.hpp"

namespace sc::test {
namespace {

TEST(InputRecorder, WhatAWindowSessionDidItsScriptDoesAgain) {
    constexpr float kStep = 1.0f / 60;
    Game live{GameOptions{}};
    ASSERT_TRUE(live.engine.load_scene_now("demo"));
    std::ostringstream script;
    InputRecorder rec(script, kStep);
    rec.begin(live.engine, "demo", 1);
    Input& in = live.engine.input();
    auto screen = [&](float x, float y) {
        Vec3 s = live.engine.world_to_screen({x, y, 0});
        return Vec2{s.x, s.y};
    };
    auto frame = [&] {
        rec.frame(live.engine);
        live.engine.step(kStep);
    };
    // As a window would give them: idle frames, a drag of the box onto the
    // zone let go a little further on, a tap on the button, the back key.
    for (int i = 0; i < 5; ++i) frame();
    in.press(screen(-5, 0));
    frame();
    for (int k = 1; k <= 20; ++k) {
        in.move(screen(-5 + 0.45f * float(k), 0.1f * float(k % 3)));
        frame();
        if (k % 7 == 0) frame();  // the finger rests
    }
    in.move(screen(4.2f, 0.3f));
    in.release();
    frame();
    for (int i = 0; i < 30; ++i) frame();
    in.press(screen(0, -3.5f));
    frame();
    in.release();
    frame();
    for (int i = 0; i < 40; ++i) frame();
    in.back_released = true;
    frame();
    for (int i = 0; i < 12; ++i) frame();
    rec.finish();

    EXPECT_NE(script.str().find("release 4.2"), std::string::npos) << script.str();
    expect_replays(live, "demo", script.str(), kStep);
}

// The window gives the game its size once it is open, after begin(): the
// header gives the size of the first frame, and a resize is a screen line
// in its place.
TEST(InputRecorder, TheHeaderGivesTheWindowsSizeAndAResizeIsALine) {
    Game live{GameOptions{}};
    ASSERT_TRUE(live.engine.load_scene_now("demo"));
    std::ostringstream script;
    InputRecorder rec(script, 1.0f / 60);
    rec.begin(live.engine, "demo", 1, "# a note\n");
    live.engine.set_screen_size(1280, 720);
    rec.frame(live.engine);
    live.engine.step(1.0f / 60);
    live.engine.set_screen_size(1000, 700);
    live.engine.input().press({500, 350});
    rec.frame(live.engine);
    live.engine.step(1.0f / 60);
    rec.finish();
    EXPECT_EQ(script.str().rfind("#! args: --scene demo --seed 1 --screen 1280x720 --fps 60\n", 0), 0u) << script.str();
    EXPECT_NE(script.str().find("# a note\nwait 0.016666668\nscreen 1000x700\npress 0 0\n"), std::string::npos)
        << script.str();
}

}  // namespace
}  // namespace sc::test

// A script played in the window hands its touches and back key to the
// window's event queue, and the window reads them from there into the
// engine's Input: where the script points (to a float's precision), and
// undisturbed by what else the queue brings.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/window/window.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

namespace fs = std::filesystem;

class ScriptInput : public test::EngineTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        ASSERT_TRUE(engine.load_scene_now("mainmenu")) << engine.last_load_error();
        WindowOptions o;
        o.width = 320;
        o.height = 180;
        o.asset_dir = SC_ASSET_DIR;
        std::string error;
        window = open_stepped_window(engine, o, &error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(window->present());
    }
    void TearDown() override { SDL_SetEventFilter(nullptr, nullptr); }

    // One frame as the driver runs it: what was queued is delivered, the game steps, the frame shows.
    void step() {
        engine.step(test::kFrame);
        ASSERT_TRUE(window->present());
    }

    // Within a float's step of the point (a thousandth of a pixel).
    static void expect_at(Vec2 got, Vec2 want) {
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
    }

    std::unique_ptr<SteppedWindow> window;
};

TEST_F(ScriptInput, ATouchGoesThroughTheEventQueueToWhereTheScriptPoints) {
    const Vec2 at{123.37f, 45.61f}, to{200.05f, 99.93f};
    window->touch_press(at);
    window->deliver();
    const Input& in = engine.input();
    EXPECT_TRUE(in.pointer_down);
    expect_at(in.pointer, at);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
    step();
    window->touch_move(to);
    window->deliver();
    expect_at(in.pointer, to);
    EXPECT_TRUE(in.pointer_held);
    step();
    window->touch_release();
    window->back_key();
    window->deliver();
    EXPECT_TRUE(in.pointer_up);
    expect_at(in.pointer, to);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    // The back key, which came after the release, has a frame of its own.
    EXPECT_FALSE(in.back_released);
    step();
    window->deliver();
    EXPECT_TRUE(in.back_released);
    step();

    // With the queue's touch events dropped on the way, nothing reaches the game.
    SDL_SetEventFilter(
        [](void*, SDL_Event* e) { return e->type == SDL_FINGERDOWN || e->type == SDL_KEYUP ? 0 : 1; }, nullptr);
    window->touch_press(at);
    window->back_key();
    window->deliver();
    EXPECT_FALSE(in.pointer_held);
    EXPECT_FALSE(in.back_released);
    EXPECT_TRUE(in.touches.empty());
}

TEST_F(ScriptInput, WhatElseTheQueueBringsLeavesTheScriptsInputAlone) {
    const Vec2 at{160, 90};
    window->touch_press(at);
    window->deliver();
    step();
    // A person's click and Escape, and the window losing focus, while the script's finger is down.
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_Event e{};
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = e.button.y = 10;
    SDL_PushEvent(&e);
    e = {};
    e.key.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    e = {};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = id;
    SDL_PushEvent(&e);
    window->deliver();
    const Input& in = engine.input();
    EXPECT_TRUE(in.pointer_held);
    EXPECT_FALSE(in.pointer_down);
    EXPECT_FALSE(in.back_released);
    expect_at(in.pointer, at);
    step();
    window->touch_release();
    window->deliver();
    EXPECT_TRUE(in.pointer_up);
}

// The game's own run of a script in the window: SDL's event log shows the
// tap on the way, and the game goes where the tap sends it.
TEST(ScriptInWindow, TheDriversTapIsAnEventOfTheWindow) {
    fs::path dir = fs::temp_directory_path() / ("sitecrew-script-input-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "tap.sc") << "wait 1.2\ntap play\nwait-scene scene1 2\n";
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null SDL_EVENT_LOGGING=1 '" +
                      std::string(SC_SITECREW) + "' --screen 320x180 --settings '" + (dir / "settings.json").string() +
                      "' --script '" + (dir / "tap.sc").string() + "' > '" + (dir / "out.txt").string() + "' 2> '" +
                      (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    std::stringstream out, err;
    out << std::ifstream(dir / "out.txt").rdbuf();
    err << std::ifstream(dir / "err.txt").rdbuf();
    fs::remove_all(dir);
    ASSERT_EQ(status, 0) << err.str();
    EXPECT_NE(out.str().find("scene scene1\n"), std::string::npos) << out.str();
    const std::string log = err.str();
    size_t down = log.find("SDL_FINGERDOWN"), up = log.find("SDL_FINGERUP");
    EXPECT_NE(down, std::string::npos) << log.substr(0, 2000);
    EXPECT_NE(up, std::string::npos);
    EXPECT_LT(down, up);
}

}  // namespace
}  // namespace sc

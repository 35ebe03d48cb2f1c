// The window's events into the game's input, on hand-made SDL events (no
// display): a touch counts once, whatever SDL reports for it; Escape is the
// back key; the window's own keys and states reach the window.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/window/window_input.hpp"

namespace sc {
namespace {

// Feeds events to win through send(), which changes in and returns what the window itself should
// do. Mouse positions are in window points, two drawable pixels each, and finger positions are
// fractions of the window; both end up in the 1920 x 1080 engine screen, where y counts up from
// the bottom.
class WindowInputTest : public ::testing::Test {
protected:
    // A 1280 x 720 window (2560 x 1440 drawable pixels on a HiDPI screen) on
    // an engine screen of 1920 x 1080.
    WindowInputTest() { win.set_view(Letterbox(2560, 1440, 1920, 1080), 2560, 1440, 2, 2); }

    static SDL_Event event(Uint32 type) {
        SDL_Event e;
        // SDL_Event is a union; zeroing all of it leaves no stray values in the fields a helper
        // doesn't set.
        std::memset(&e, 0, sizeof e);
        e.type = type;
        return e;
    }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e = event(type);
        // Motion and button events are different members of the union, so each is filled through
        // its own. In both, which is the mouse's id, SDL_TOUCH_MOUSEID for events SDL makes from a
        // touch.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // x and y run from 0 to 1 across the window. The default device must differ from
    // SDL_MOUSE_TOUCHID, and a finger's down, motion and up need the same id to belong together.
    static SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 7, SDL_TouchID device = 1) {
        SDL_Event e = event(type);
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e = event(type);
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    // Window events share one type; what happened is in window.event.
    static SDL_Event window(Uint8 what) {
        SDL_Event e = event(SDL_WINDOWEVENT);
        e.window.event = what;
        return e;
    }
    WindowRequest send(const SDL_Event& e) { return win.handle(e, in); }
    void next_frame() {
        // The order matters: end_frame clears the flags that last one frame, then begin_frame
        // hands in a release held back from the frame before. The other way round, that release
        // would be wiped before a test could see it.
        in.end_frame();
        win.begin_frame(in);
    }

    Input in;
    WindowInput win;
};

TEST_F(WindowInputTest, AMouseClickInWindowPointsLandsInEnginePixels) {
    // 640,360 points are 1280,720 drawable pixels; times 1920/2560 = 0.75 that is 960,540.
    send(mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
    EXPECT_TRUE(in.pointer_down);
    EXPECT_EQ(in.pointer, (Vec2{960, 540}));
    next_frame();
    send(mouse(SDL_MOUSEMOTION, 0, 720));
    send(mouse(SDL_MOUSEBUTTONUP, 0, 720));
    // The window's bottom edge is engine y 0: 720 points are 1440 pixels, and 1080 - 1440 * 0.75 =
    // 0.
    EXPECT_EQ(in.pointer, (Vec2{0, 0}));
    next_frame();   // a release in the frame of a move is the next frame's
    EXPECT_TRUE(in.pointer_up);
    EXPECT_TRUE(in.touches.empty());
}

TEST_F(WindowInputTest, ATouchAndTheMouseEventsSdlMakesOfItCountOnce) {
    // What SDL sends for one tap: the finger, then its copy as the mouse.
    send(finger(SDL_FINGERDOWN, 0.25f, 0.5f));
    send(mouse(SDL_MOUSEBUTTONDOWN, 320, 360, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(in.pointer_down);
    // 0.25 * 1920 = 480. The mouse copy at 320 points lands on the same spot and adds no second
    // touch.
    EXPECT_EQ(in.pointer, (Vec2{480, 540}));
    ASSERT_EQ(in.touches.size(), 1u);
    next_frame();
    send(finger(SDL_FINGERMOTION, 0.5f, 0.5f));
    // Placed away from the finger on purpose: if the copy counted, the pointer would jump to
    // 150,930.
    send(mouse(SDL_MOUSEMOTION, 100, 100, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(in.pointer, (Vec2{960, 540})) << "the mouse copy must not move the pointer";
    send(mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(in.pointer_held) << "the mouse copy must not release the finger";
    send(finger(SDL_FINGERUP, 0.5f, 0.5f));
    next_frame();   // a release in the frame of a move is the next frame's
    EXPECT_TRUE(in.pointer_up);
    EXPECT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
}

TEST_F(WindowInputTest, FingersSdlMakesOfTheMouseAreDropped) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
    // The reverse copy: a finger SDL makes from the mouse, known by its device id
    // SDL_MOUSE_TOUCHID. Were it taken for real, its release below would end the press while the
    // mouse button is still down.
    send(finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID));
    EXPECT_TRUE(in.touches.empty());
    next_frame();
    send(finger(SDL_FINGERUP, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID));
    EXPECT_TRUE(in.pointer_held);
}

TEST_F(WindowInputTest, TwoFingersAreTwoTouchesAndTheFirstDrivesThePointer) {
    send(finger(SDL_FINGERDOWN, 0.25f, 0.5f, 1));
    send(finger(SDL_FINGERDOWN, 0.75f, 0.5f, 2));
    ASSERT_EQ(in.touches.size(), 2u);
    EXPECT_EQ(in.touches[1].position, (Vec2{1440, 540}));
    // 0.25 * 1920 = 480: the pointer stays with the first finger although the second came down
    // later.
    EXPECT_EQ(in.pointer, (Vec2{480, 540}));
}

TEST_F(WindowInputTest, AnyButtonIsThePointerUntilTheLastIsUp) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 640, 360, 0, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(in.pointer_down) << "a right button presses";
    next_frame();
    send(mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
    // The right button began the press, but letting it go doesn't end it, since the left went down
    // in the meantime.
    send(mouse(SDL_MOUSEBUTTONUP, 640, 360, 0, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(in.pointer_held) << "the left button still holds the press";
    EXPECT_FALSE(in.pointer_up);
    next_frame();
    send(mouse(SDL_MOUSEBUTTONUP, 640, 360));
    // Nothing moved in this frame, so the release shows at once instead of waiting for the next.
    EXPECT_TRUE(in.pointer_up);
    next_frame();
    send(mouse(SDL_MOUSEBUTTONDOWN, 640, 360, 0, SDL_BUTTON_MIDDLE));
    EXPECT_TRUE(in.pointer_down);
}

TEST_F(WindowInputTest, KeysAndWindowEvents) {
    struct Case {
        const char* what;
        SDL_Event e;
        bool back, quit, fullscreen, screenshot, hide, show;
    };
    const Case cases[] = {
        {"Escape up is the back key", key(SDL_KEYUP, SDLK_ESCAPE), true, false, false, false, false, false},
        {"the phone's back key", key(SDL_KEYUP, SDLK_AC_BACK), true, false, false, false, false, false},
        {"Escape down is not yet", key(SDL_KEYDOWN, SDLK_ESCAPE), false, false, false, false, false, false},
        {"F11", key(SDL_KEYDOWN, SDLK_F11), false, false, true, false, false, false},
        {"F11 held down repeats nothing", key(SDL_KEYDOWN, SDLK_F11, 1), false, false, false, false, false, false},
        {"F12", key(SDL_KEYDOWN, SDLK_F12), false, false, false, true, false, false},
        {"quit", event(SDL_QUIT), false, true, false, false, false, false},
        {"the window's close", window(SDL_WINDOWEVENT_CLOSE), false, true, false, false, false, false},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), false, false, false, false, true, false},
        {"hidden", window(SDL_WINDOWEVENT_HIDDEN), false, false, false, false, true, false},
        {"restored", window(SDL_WINDOWEVENT_RESTORED), false, false, false, false, false, true},
        {"shown", window(SDL_WINDOWEVENT_SHOWN), false, false, false, false, false, true},
        {"exposed", window(SDL_WINDOWEVENT_EXPOSED), false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Input for each row, so a back key from one row can't show up in the next. win is
        // shared by all the rows.
        Input fresh;
        WindowRequest r = win.handle(c.e, fresh);
        EXPECT_EQ(fresh.back_released, c.back);
        EXPECT_EQ(r.quit, c.quit);
        EXPECT_EQ(r.toggle_fullscreen, c.fullscreen);
        EXPECT_EQ(r.screenshot, c.screenshot);
        EXPECT_EQ(r.hide, c.hide);
        EXPECT_EQ(r.show, c.show);
        // Window events report a changed view whatever happened, closing and hiding included; key
        // and quit events don't.
        EXPECT_EQ(r.view_changed, c.e.type == SDL_WINDOWEVENT);
    }
}

TEST_F(WindowInputTest, LosingFocusOrHidingLetsGoOfEverythingHeld) {
    for (Uint8 what : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED)}) {
        // Uint8 would print as a character, so the trace shows it as an int.
        SCOPED_TRACE(int(what));
        send(finger(SDL_FINGERDOWN, 0.5f, 0.5f));
        // Moves the press into a later frame, so that it is held and no longer new when the window
        // event arrives.
        next_frame();
        send(window(what));
        EXPECT_FALSE(in.pointer_held);
        EXPECT_TRUE(in.pointer_up);
        // The cancelled touch stays in the list for this frame, so the game can see how it ended.
        ASSERT_EQ(in.touches.size(), 1u);
        EXPECT_EQ(in.touches[0].phase, TouchPhase::Cancelled);
        next_frame();
        // SDL may still report the real finger lifting later; the id was dropped with the cancel,
        // so this must do nothing.
        send(finger(SDL_FINGERUP, 0.5f, 0.5f));
        EXPECT_FALSE(in.pointer_up) << "a finger already let go is not released twice";
        next_frame();
    }
}

TEST(NoDisplay, OnlyADriverThatShowsNothingAndWasNotAskedForMeansNoDisplay) {
    // The first argument is the driver in use, the second the one asked for. offscreen means no
    // display only when it wasn't requested; x11, wayland and kmsdrm never do.
    EXPECT_TRUE(no_display("offscreen", nullptr));
    EXPECT_TRUE(no_display("dummy", ""));
    EXPECT_FALSE(no_display("offscreen", "offscreen")) << "asked for: the tests and measurements";
    EXPECT_FALSE(no_display("x11", nullptr));
    EXPECT_FALSE(no_display("wayland", nullptr));
    EXPECT_FALSE(no_display("kmsdrm", nullptr));
}

}  // namespace
}  // namespace sc

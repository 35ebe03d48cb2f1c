// Mouse and touch into the engine's input: one primary pointer, every finger
// a touch, and what happened within one frame seen in its order, a frame
// for each change that cannot share one.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/window/pointer_mapper.hpp"

namespace sc {
namespace {

// Window events are fed to a PointerMapper by hand and the Input it fills is read back, with no
// real window. The view is 1280x720 over an engine screen of 1920x1080, so window points are
// scaled by 1.5 and y is flipped: (100, 100) becomes (150, 1080 - 150) = (150, 930). Mapper and
// Input both carry state between frames, so a test must call next_frame where a frame would end; a
// release held back shows in the Input only after that.
class PointerMapperTest : public ::testing::Test {
protected:
    PointerMapperTest() { map.set_view(Letterbox(1280, 720, 1920, 1080)); }
    // The engine's end of frame, then the next frame's start.
    void next_frame() {
        in.end_frame();
        map.begin_frame(in);
    }
    // Both last for one test only, as the test framework builds a new fixture for each, so no
    // press leaks into another test.
    Input in;
    PointerMapper map;
};

TEST_F(PointerMapperTest, MousePressMoveReleaseInEnginePixels) {
    map.mouse_down(in, 640, 360);
    EXPECT_TRUE(in.pointer_down);
    EXPECT_TRUE(in.pointer_held);
    EXPECT_EQ(in.pointer, (Vec2{960, 540}));
    next_frame();
    // The window's top left corner is y 0 there but the top of the engine's screen, 1080.
    map.mouse_move(in, 0, 0);
    EXPECT_EQ(in.pointer, (Vec2{0, 1080}));
    map.mouse_up(in, 0, 0);
    EXPECT_FALSE(in.pointer_up) << "a release in the frame of a move waits for the next frame";
    next_frame();
    EXPECT_TRUE(in.pointer_up);
    EXPECT_FALSE(in.pointer_held);
    EXPECT_EQ(in.pointer, (Vec2{0, 1080}));
    EXPECT_TRUE(in.touches.empty()) << "a mouse is not a finger";
}

// On a slow frame a whole slide can come at once: down, moves, up. The game
// sees the press where the finger went down, then the drag to where it
// went, then the release there, a frame each.
TEST_F(PointerMapperTest, AQuickSlideWithinOneFrameIsAPressADragAndARelease) {
    // Both passes share one mapper and one Input, so the finger pass has to end with everything
    // released before the mouse pass starts.
    for (bool finger : {true, false}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        if (finger) {
            map.finger_down(in, 3, 100, 100);
            map.finger_move(in, 3, 200, 100);
            map.finger_move(in, 3, 300, 200);
            map.finger_up(in, 3, 300, 200);
        } else {
            map.mouse_down(in, 100, 100);
            map.mouse_move(in, 200, 100);
            // No move comes to (300, 200) first, so the release itself has to carry the end of the
            // drag.
            map.mouse_up(in, 300, 200);
        }
        EXPECT_TRUE(in.pointer_down);
        EXPECT_EQ(in.pointer, (Vec2{150, 930})) << "pressed where it went down";
        next_frame();
        EXPECT_FALSE(in.pointer_down);
        EXPECT_TRUE(in.pointer_held);
        EXPECT_FALSE(in.pointer_up);
        EXPECT_EQ(in.pointer, (Vec2{450, 780})) << "dragged to where it went";
        next_frame();
        EXPECT_TRUE(in.pointer_up);
        EXPECT_FALSE(in.pointer_held);
        EXPECT_EQ(in.pointer, (Vec2{450, 780}));
        if (finger) {
            ASSERT_EQ(in.touches.size(), 1u);
            EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
        }
        next_frame();
        EXPECT_TRUE(in.touches.empty());
        EXPECT_FALSE(in.pointer_up);
    }
}

TEST_F(PointerMapperTest, AClickWithinOneFrameIsSeenAsAPressThenARelease) {
    map.mouse_down(in, 100, 100);
    map.mouse_up(in, 100, 100);
    EXPECT_TRUE(in.pointer_down);
    EXPECT_TRUE(in.pointer_held) << "the release waits for the next frame";
    next_frame();
    EXPECT_TRUE(in.pointer_up);
    EXPECT_FALSE(in.pointer_held);
    next_frame();   // not in the frame of the mouse's release: see below

    map.finger_down(in, 7, 100, 100);
    map.finger_up(in, 7, 100, 100);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
    next_frame();
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(in.pointer_up);
    next_frame();
    EXPECT_TRUE(in.touches.empty());
}

// A release and the next press within one frame: the game sees the
// release where the pointer came up, then the press where it went down, so
// a quick double tap is two taps. A finger that goes down as another comes
// up is a new touch, not the old one going on.
TEST_F(PointerMapperTest, AReleaseAndTheNextPressInOneFrameComeInTheirOrder) {
    for (bool finger : {true, false}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        auto down = [&](int64_t id, float x) { finger ? map.finger_down(in, id, x, 100) : map.mouse_down(in, x, 100); };
        auto up = [&](int64_t id, float x) { finger ? map.finger_up(in, id, x, 100) : map.mouse_up(in, x, 100); };
        down(1, 100);
        next_frame();
        up(1, 100);
        down(2, 300);   // the next tap's press
        up(2, 300);
        down(3, 500);   // and another's, all in one frame
        EXPECT_TRUE(in.pointer_up);
        EXPECT_FALSE(in.pointer_down);
        EXPECT_EQ(in.pointer, (Vec2{150, 930})) << "released where it came up";
        if (finger) {
            ASSERT_EQ(in.touches.size(), 1u) << "the next fingers' touches begin with their presses";
            EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
        }
        struct Frame {
            bool down, up;
            float x;
            int touch;   // the number of the primary finger's touch
        };
        for (Frame f : {Frame{true, false, 450, 1}, Frame{false, true, 450, 1}, Frame{true, false, 750, 2}}) {
            next_frame();
            EXPECT_EQ(in.pointer_down, f.down);
            EXPECT_EQ(in.pointer_up, f.up);
            EXPECT_EQ(in.pointer.x, f.x);
            if (finger) {
                ASSERT_EQ(in.touches.size(), 1u);
                EXPECT_EQ(in.touches[0].finger, f.touch) << "not the number of a touch that ends";
                EXPECT_EQ(in.touches[0].phase, f.down ? TouchPhase::Began : TouchPhase::Ended);
            }
        }
        next_frame();
        EXPECT_TRUE(in.pointer_held);
        up(3, 500);
        EXPECT_TRUE(in.pointer_up);
        next_frame();
        next_frame();
        EXPECT_TRUE(in.touches.empty());
    }
}

// The back key takes a frame of its own, in its place among the pointer's
// changes; a pointer moved after a release waits, so the release counts
// where it came up.
TEST_F(PointerMapperTest, TheBackKeyAndLaterMovesWaitTheirTurn) {
    map.mouse_down(in, 100, 100);
    map.back_key(in);
    EXPECT_TRUE(in.pointer_down);
    EXPECT_FALSE(in.back_released);
    next_frame();
    EXPECT_TRUE(in.back_released);
    map.mouse_up(in, 100, 100);
    EXPECT_FALSE(in.pointer_up) << "after the back key";
    map.back_key(in);
    next_frame();
    EXPECT_TRUE(in.pointer_up);
    EXPECT_FALSE(in.back_released);
    map.mouse_move(in, 900, 500);
    EXPECT_EQ(in.pointer, (Vec2{150, 930}));
    next_frame();
    EXPECT_TRUE(in.back_released);
    EXPECT_EQ(in.pointer, (Vec2{150, 930}));
    next_frame();
    EXPECT_NEAR(in.pointer.x, 1350, 1e-3f);
    EXPECT_NEAR(in.pointer.y, 330, 1e-3f);
    map.back_key(in);
    EXPECT_TRUE(in.back_released) << "nothing else in this frame";
}

TEST_F(PointerMapperTest, AnyMouseButtonPressesAndThePressEndsWithTheLastButtonUp) {
    struct Case {
        const char* what;
        int first, second;
    };
    // A second button of -1 means that the first is pressed and released alone.
    for (Case c : {Case{"right", 2, -1}, Case{"middle", 1, -1}, Case{"left, then right joins", 0, 2},
                   Case{"right, then left joins", 2, 0}}) {
        SCOPED_TRACE(c.what);
        map.mouse_down(in, 640, 360, c.first);
        EXPECT_TRUE(in.pointer_down);
        next_frame();
        if (c.second >= 0) {
            map.mouse_down(in, 640, 360, c.second);
            EXPECT_FALSE(in.pointer_down) << "a second button is part of the same press";
            map.mouse_up(in, 600, 300, c.first);
            EXPECT_TRUE(in.pointer_held) << "the other button still holds it";
            EXPECT_FALSE(in.pointer_up);
            // (600, 300) maps to (900, 1080 - 450) = (900, 630).
            EXPECT_NEAR(in.pointer.x, 900, 1e-3f) << "the pointer follows the release";
            EXPECT_NEAR(in.pointer.y, 630, 1e-3f);
            next_frame();
            // The pointer already got here in the frame before, so this release shows at once,
            // with no extra frame as in the branch below.
            map.mouse_up(in, 600, 300, c.second);
        } else {
            map.mouse_up(in, 600, 300, c.first);
            EXPECT_FALSE(in.pointer_up) << "a release away from the pointer moves it first";
            next_frame();
        }
        EXPECT_TRUE(in.pointer_up);
        EXPECT_FALSE(in.pointer_held);
        // Ends the frame of the release, so that the next case starts without pointer_up set.
        next_frame();
    }
}

TEST_F(PointerMapperTest, EveryFingerIsATouchAndTheFirstDrivesThePointer) {
    map.finger_down(in, 1001, 320, 360);
    map.finger_down(in, 1002, 960, 360);
    ASSERT_EQ(in.touches.size(), 2u);
    // Touches are numbered from 0 in the order the fingers land, whatever ids the window gives
    // them.
    EXPECT_EQ(in.touches[0].finger, 0);
    EXPECT_EQ(in.touches[1].finger, 1);
    EXPECT_EQ(in.touches[1].position, (Vec2{1440, 540}));
    EXPECT_EQ(in.pointer, (Vec2{480, 540}));
    next_frame();
    map.finger_move(in, 1002, 640, 0);
    EXPECT_EQ(in.pointer, (Vec2{480, 540})) << "the second finger does not move the pointer";
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Stationary);
    // The mouse is ignored while a finger holds the pointer.
    map.mouse_down(in, 0, 0);
    EXPECT_FALSE(in.pointer_down);

    map.finger_up(in, 1001, 320, 360);
    // The finger was pressed in an earlier frame and lifts where it lay, so nothing holds the
    // release back.
    EXPECT_TRUE(in.pointer_up);
    next_frame();
    // The finger left is 1002, which keeps number 1; that is why 0 is the free one.
    ASSERT_EQ(in.touches.size(), 1u);
    // A new finger takes the free number and the free pointer.
    map.finger_down(in, 1003, 0, 0);
    EXPECT_EQ(in.touches.back().finger, 0);
    EXPECT_TRUE(in.pointer_down);
}

// Finger sequences, a frame per "|": "d2:300" finger 2 down at x = 300
// (window pixels), "m" a move, "u" a lift, "M" the mouse down; "h" / "n" the
// game saying, as its frame ends, that the pointer's press holds something /
// nothing. What the game sees each frame: "down@X", "held@X", "up" or "-"
// (X in engine pixels), and how many touches there are.
TEST_F(PointerMapperTest, ANewFingerTakesOverAPointerThatHoldsNothing) {
    struct Case {
        const char* what;
        const char* events;
        const char* seen;
    };
    const Case cases[] = {
        {"a resting finger: the new one lets the pointer go, presses and drags",
         "d1:100 | d2:300 | | m2:400 | m1:50 u2:400 | u1:50 |",
         "down@150 t1 | up t1 | down@450 t2 | held@600 t2 | up t2 | - t1 | - t0"},
        {"the pointer holds something: the new finger is a touch only",
         "d1:100 h | d2:300 | m2:400 | u2:400 | u1:100 |",
         "down@150 t1 | held@150 t2 | held@150 t2 | held@150 t2 | up t1 | - t0"},
        {"a second finger before the game saw the first press",
         "d1:100 d2:300 | m2:400 |",
         "down@150 t2 | held@150 t2 | held@150 t2"},
        {"the new finger lands and lifts within a frame: a release, its press, its release",
         "d1:100 | d2:300 u2:300 | | |",
         "down@150 t1 | up t1 | down@450 t2 | up t2 | - t1"},
        {"taken over, then a third finger while the second holds something",
         "d1:100 | d2:300 | h | d3:500 | u3:500 | u2:300 |",
         "down@150 t1 | up t1 | down@450 t2 | held@450 t3 | held@450 t3 | up t2 | - t1"},
        {"the first finger lifts as the second lands: its release, then the second's press",
         "d1:100 | m1:200 u1:200 d2:300 | |",
         "down@150 t1 | held@300 t1 | up t1 | down@450 t1"},
        {"the mouse holds the pointer: fingers are touches only",
         "M100 | d2:300 | u2:300 |",
         "down@150 t0 | held@150 t1 | held@150 t1 | held@150 t0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in = Input();
        map = PointerMapper();
        map.set_view(Letterbox(1280, 720, 1920, 1080));
        std::string seen;
        auto look = [&] {
            if (!seen.empty()) seen += " | ";
            std::string x = std::to_string(int(in.pointer.x));
            seen += in.pointer_down ? "down@" + x : in.pointer_up ? "up" : in.pointer_held ? "held@" + x : "-";
            seen += " t" + std::to_string(in.touches.size());
        };
        std::istringstream words(c.events);
        for (std::string w; words >> w;) {
            if (w == "|") {
                look();
                next_frame();
            } else if (w == "h" || w == "n") {
                in.pointer_holds = w == "h";
            } else if (w[0] == 'M') {
                map.mouse_down(in, std::stof(w.substr(1)), 100);
            } else {
                int64_t id = std::stoll(w.substr(1, w.find(':') - 1));
                float x = std::stof(w.substr(w.find(':') + 1));
                if (w[0] == 'd') map.finger_down(in, id, x, 100);
                else if (w[0] == 'm') map.finger_move(in, id, x, 100);
                else map.finger_up(in, id, x, 100);
            }
        }
        look();
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(PointerMapperTest, LosingTheWindowLetsEverythingGo) {
    map.finger_down(in, 5, 10, 10);
    next_frame();
    // Unlike a release that follows a move, this takes effect in the same frame, and the touch
    // ends as Cancelled, not Ended.
    map.release_all(in);
    EXPECT_FALSE(in.pointer_held);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Cancelled);
    map.finger_up(in, 5, 10, 10);   // its late release is ignored
    next_frame();
    EXPECT_TRUE(in.touches.empty());
}

}  // namespace
}  // namespace sc

#pragma once
// Pointer, touch and key state for the current frame, filled by a backend
// (window) or by the automation driver (headless) before each frame.
// Screen coordinates are pixels with the origin at the bottom left.

#include <vector>

#include "platform/base/math.hpp"

namespace sc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int finger = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

enum class ScreenOrientation { Unknown, Portrait, LandscapeLeft, LandscapeRight };

struct Input {
    // Primary pointer (the mouse, or a finger: the first down, or one that
    // took over from a finger that held nothing).
    Vec2 pointer;
    bool pointer_held = false;
    bool pointer_down = false;  // went down this frame
    bool pointer_up = false;    // went up this frame
    bool cursor_visible = true;
    // Set by the engine after each frame: the primary pointer's press holds
    // something (an item picked up, a button pressed, a dialog's press).
    // While it holds nothing, a new finger may take the pointer over.
    bool pointer_holds = false;

    bool multi_touch = true;
    std::vector<Touch> touches;

    bool back_released = false;  // the back key (Escape) went up this frame

    // Sets the frame flags for a new pointer position / press / release.
    void press(Vec2 at) { pointer = at; pointer_down = !pointer_held; pointer_held = true; }
    void move(Vec2 to) { pointer = to; }
    void release() { pointer_up = pointer_held; pointer_held = false; }
    // Clears what lasts one frame only.
    void end_frame() {
        pointer_down = pointer_up = back_released = false;
        for (auto it = touches.begin(); it != touches.end();) {
            if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Cancelled) it = touches.erase(it);
            else { if (it->phase == TouchPhase::Began || it->phase == TouchPhase::Moved) it->phase = TouchPhase::Stationary; ++it; }
        }
    }
    const Touch* find_touch(int finger) const {
        for (auto& t : touches) if (t.finger == finger) return &t;
        return nullptr;
    }
};

}  // namespace sc

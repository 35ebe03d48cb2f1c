#pragma once
// Turns a window's mouse and touch events into the engine's Input. Points
// come in the window's drawable pixels (origin top left) and are mapped
// through the letterbox into engine screen pixels.
//
// The mouse, or the first finger down, drives the primary pointer. Any mouse
// button presses (a small child presses whichever is under the hand); the
// press ends when the last button held is let go. Every
// finger is also a touch, so several fingers reach several sprite buttons at
// once. Touches that the system also reports as mouse events must be given
// to the finger calls only (the caller drops the synthetic mouse events), so
// that a touch never counts twice. A press and release that arrive within
// one frame keep the release for the next frame, so the game sees the press.
// Likewise the game sees every stage of a quick slide on a slow frame: a
// press lands where the finger went down (moves that come in its frame are
// the next frame's), and a release that comes in the frame of a move waits
// for the next frame, so what is dragged has followed the finger before it
// is let go.

#include <cstdint>
#include <map>
#include <optional>

#include "platform/input.hpp"
#include "platform/window/letterbox.hpp"

namespace sc {

class PointerMapper {
public:
    void set_view(const Letterbox& view) { view_ = view; }
    const Letterbox& view() const { return view_; }

    // Call before the frame's events: applies releases held back from the last frame.
    void begin_frame(Input& in);

    // `button` numbers the mouse button (0 to 31, as the backend counts them).
    void mouse_down(Input& in, float x, float y, int button = 0);
    void mouse_move(Input& in, float x, float y);
    void mouse_up(Input& in, float x, float y, int button = 0);

    void finger_down(Input& in, int64_t id, float x, float y);
    void finger_move(Input& in, int64_t id, float x, float y);
    void finger_up(Input& in, int64_t id, float x, float y, bool cancelled = false);

    // Everything held is let go (the window lost focus).
    void release_all(Input& in);

private:
    enum class Primary { None, Mouse, Finger };
    struct Finger {
        int index;
        bool up_pending = false;
        bool cancelled = false;
    };
    void primary_release(Input& in);
    // Moves the primary pointer, or keeps the move for the next frame while
    // the press is this frame's.
    void primary_move(Input& in, Vec2 at);
    // Whether the primary's release must wait for the next frame.
    bool release_waits(const Input& in, Vec2 at) const;
    int free_index() const;

    Letterbox view_;
    Primary primary_ = Primary::None;
    int64_t primary_finger_ = 0;
    bool mouse_up_pending_ = false;
    std::optional<Vec2> held_move_;   // the primary's move kept from the press's frame
    bool moved_ = false;              // the primary pointer moved this frame
    uint32_t mouse_buttons_ = 0;   // buttons held in the mouse's press
    std::map<int64_t, Finger> fingers_;
};

}  // namespace sc

#pragma once
// Turns a window's mouse and touch events into the engine's Input. Points
// come in the window's drawable pixels (origin top left) and are mapped
// through the letterbox into engine screen pixels.
//
// The mouse, or the first finger down, drives the primary pointer. While
// that finger holds nothing (the game says so through `pointer_holds`), a
// new finger takes the pointer over: a thumb resting on the glass never
// blocks the finger that plays. Any mouse
// button presses (a small child presses whichever is under the hand); the
// press ends when the last button held is let go. Every
// finger is also a touch, so several fingers reach several sprite buttons at
// once. Touches that the system also reports as mouse events must be given
// to the finger calls only (the caller drops the synthetic mouse events), so
// that a touch never counts twice.
//
// The game sees the primary pointer and the back key in the order they
// happened, one change a frame where a frame cannot hold two: what cannot
// land in this frame waits for the next, and everything after it waits
// too. So a press and release within one frame are a press, then a release
// the next frame; a release and the next press within one frame are a
// release, then the press; on a slow frame a quick slide is pressed where
// the finger went down, dragged to where it went and released there, a
// frame each; and the back key takes a frame of its own. A frame thus holds
// at most one of a press, moves, a release or the back key, and a recording
// of frames replays as it was played.
//
// The primary finger's touch begins, moves and ends with the pointer (what
// follows the touch sees what follows the pointer); other fingers' touches
// change as their events come, the touch of a finger whose pointer was
// taken over among them. A touch's number is free again only once
// its ended touch has gone from the input, so a finger that goes down as
// another comes up is never taken for it.

#include <cstdint>
#include <deque>
#include <map>

#include "platform/engine/input.hpp"
#include "platform/window/letterbox.hpp"

namespace sc {

class PointerMapper {
public:
    void set_view(const Letterbox& view) { view_ = view; }
    const Letterbox& view() const { return view_; }

    // Call before the frame's events: applies what waited from the last frame.
    void begin_frame(Input& in);

    // `button` numbers the mouse button (0 to 31, as the backend counts them).
    void mouse_down(Input& in, float x, float y, int button = 0);
    void mouse_move(Input& in, float x, float y);
    void mouse_up(Input& in, float x, float y, int button = 0);

    void finger_down(Input& in, int64_t id, float x, float y);
    void finger_move(Input& in, int64_t id, float x, float y);
    void finger_up(Input& in, int64_t id, float x, float y, bool cancelled = false);

    // The back key let go.
    void back_key(Input& in);

    // Everything held is let go (the window lost focus); what waited is dropped.
    void release_all(Input& in);

private:
    enum class Primary { None, Mouse, Finger };
    // A change of the primary pointer or the back key, as it happened.
    struct Change {
        enum Kind { Press, Move, Release, Back } kind;
        Vec2 at;
        int touch = -1;          // the primary finger's touch, which changes with it
        bool cancelled = false;
    };
    struct Ending {
        int touch;
        bool cancelled;
    };
    // Applies `c` now, or queues it (behind anything already waiting).
    void send(Input& in, const Change& c);
    // False when `c` cannot land in this frame.
    bool apply(Input& in, const Change& c);
    int free_index(const Input& in) const;
    bool holds_nothing(const Input& in) const;

    Letterbox view_;
    // What has happened, as the events came (the game may not have seen it yet).
    Primary primary_ = Primary::None;
    int64_t primary_finger_ = 0;
    uint32_t mouse_buttons_ = 0;   // buttons held in the mouse's press
    std::map<int64_t, int> fingers_;   // fingers down: their touch numbers
    // What the game sees: changes waiting for a later frame, touches of
    // other fingers that end next frame (they began in this one).
    std::deque<Change> waiting_;
    std::deque<Ending> endings_;
    bool moved_ = false;   // the primary pointer moved this frame
};

}  // namespace sc

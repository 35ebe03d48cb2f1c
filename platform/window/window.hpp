#pragma once
// The window backend: an SDL2 window with an OpenGL ES 3.0 context, the
// renderer, OpenAL sound, and off-screen capture for screenshots. Everything
// the game logic sees goes through the Engine; this only draws it, plays it
// and feeds input into it.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/math.hpp"

namespace sc {

class Engine;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool show_ad_slots = false;   // outline where banner and full-screen ads would stand
    bool fade_in = true;          // each scene fades in (RenderOptions::fade_in)
    bool whole_sprites = false;   // for measuring: every sprite drawn whole and blended (RenderOptions)
    bool whole_frames = false;    // for measuring: every frame drawn whole, no kept or still frame
    std::string asset_dir;        // built textures and sounds (textures/NAME.png, sound/NAME.ogg)
    // For measuring: quit after presenting this many frames (0: run until
    // closed), writing to stderr when the first was presented (steady clock)
    // and the median and 99th percentile time of the frames after it.
    int frames = 0;
    // For recording (--record): every frame steps the game by this much
    // rather than by the time that passed (0: real time), and before_step
    // sees each frame's input just before the game does.
    float fixed_step = 0;
    std::function<void(Engine&)> before_step;
    // For listening (--realtime): a stepped window's present() waits until
    // this many seconds have passed since the last frame began, so that a
    // script plays at the clock's pace (0: as fast as the frames are made).
    float paced_step = 0;
};

// Runs the game in a window until it is closed or the game quits. Returns
// the process exit status. With no display it prints one clear line (and
// how to run headless) and returns 1.
int run_window(Engine& engine, const WindowOptions& options);

// A window that the caller steps: an automation script played in a window.
// Its driver steps the game on the fixed clock, as fast as the frames are
// made (no frame waits for the clock or the display; with `paced_step`, each
// waits for the clock), and hands its input to
// the window as the window's own events: a finger on a touch screen and the
// back key, queued on the window's event queue and read from it into the
// engine's Input by deliver(), through the mapping a frame of play uses.
// Nothing else that the queue brings reaches the game (a hand on the mouse,
// the window losing focus), so the run stays the script's.
class SteppedWindow {
public:
    virtual ~SteppedWindow() = default;
    // The script's finger goes down at a point of the engine's screen (moves
    // there while it is down), moves there (without a press: the mouse
    // hovers there), is lifted; the back key is pressed and let go.
    virtual void touch_press(Vec2 at) = 0;
    virtual void touch_move(Vec2 at) = 0;
    virtual void touch_release() = 0;
    virtual void back_key() = 0;
    // Just before each step: the window's events since the last, what the
    // script queued among them.
    virtual void deliver() = 0;
    // After each step: shows the frame the game is at and plays its sound.
    // False once the window has been closed.
    virtual bool present() = 0;
};

// nullptr, with a message in `error`, when no window can be opened here.
std::unique_ptr<SteppedWindow> open_stepped_window(Engine& engine, const WindowOptions& options, std::string* error);

// Draws frames off-screen (no window shown) for screenshots of headless runs.
class FrameCapture {
public:
    virtual ~FrameCapture() = default;
    // Draws the engine's current scene into the off-screen target.
    virtual void draw(Engine& engine) = 0;
    // Saves the last drawn frame as a PNG; false (and a message in `error`) on failure.
    virtual bool save_png(const std::string& path, std::string* error) = 0;
};

// nullptr, with a message in `error`, when no GL ES context can be had.
std::unique_ptr<FrameCapture> make_frame_capture(const WindowOptions& options, std::string* error);

}  // namespace sc

#pragma once
// The window backend: an SDL2 window with an OpenGL ES 3.0 context, the
// renderer, OpenAL sound, and off-screen capture for screenshots. Everything
// the game logic sees goes through the Engine; this only draws it, plays it
// and feeds input into it.

#include <functional>
#include <memory>
#include <string>

namespace sc {

class Engine;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool show_ad_slots = false;   // outline where banner and full-screen ads would stand
    bool whole_sprites = false;   // for measuring: every sprite drawn whole and blended (RenderOptions)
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
};

// Runs the game in a window until it is closed or the game quits. Returns
// the process exit status. With no display it prints one clear line (and
// how to run headless) and returns 1.
int run_window(Engine& engine, const WindowOptions& options);

// A window that the caller steps: an automation script played in a window
// (its driver steps the game; each present() shows the frame the game is
// at, plays its sound and reads the window's events, but hands no input to
// the game). present() is false once the window has been closed.
class SteppedWindow {
public:
    virtual ~SteppedWindow() = default;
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

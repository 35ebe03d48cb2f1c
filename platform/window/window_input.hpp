#pragma once
// The desktop window's events into the engine's Input, and what else they
// ask of the window. Needs SDL's event types but no display, so the mapping
// is tested on hand-made events.
//
//   mouse buttons and motion   the primary pointer; the copies SDL makes of
//                              touches (which == SDL_TOUCH_MOUSEID) are dropped
//   fingers                    touches (and the primary pointer when first);
//                              fingers SDL makes from the mouse are dropped,
//                              so that nothing counts twice
//   Escape, AC Back (key up)   the back key (in its place among the pointer's
//                              changes: see pointer_mapper.hpp)
//   F11 / F12 (key down)       fullscreen / screenshot, not on key repeat
//   quit, window close         quit
//   hidden, minimised          hide (everything held is let go);
//   shown, restored, exposed   show
//   focus lost                 everything held is let go

#include <SDL2/SDL_events.h>

#include "platform/engine/input.hpp"
#include "platform/window/pointer_mapper.hpp"

namespace sc {

// True when SDL fell back to a video driver that shows nothing ("offscreen",
// "dummy") without being asked for it (`asked`: SDL_VIDEODRIVER, may be
// null): there is no display to open the window on.
bool no_display(const char* driver, const char* asked);

struct WindowRequest {
    bool quit = false;
    bool toggle_fullscreen = false;
    bool screenshot = false;
    bool view_changed = false;   // a window event: size, place or state may have changed
    bool hide = false;
    bool show = false;
};

class WindowInput {
public:
    // The letterboxed view in drawable pixels; mouse points are window
    // points, `point_scale` drawable pixels each (above 1 on HiDPI screens).
    void set_view(const Letterbox& view, int drawable_w, int drawable_h, float point_scale_x, float point_scale_y);

    // Before the frame's events.
    void begin_frame(Input& in) { mapper_.begin_frame(in); }
    WindowRequest handle(const SDL_Event& e, Input& in);
    // Everything held is let go.
    void release_all(Input& in) { mapper_.release_all(in); }

private:
    float px(Sint32 x) const { return float(x) * scale_x_; }
    float py(Sint32 y) const { return float(y) * scale_y_; }

    PointerMapper mapper_;
    int drawable_w_ = 1, drawable_h_ = 1;
    float scale_x_ = 1, scale_y_ = 1;
};

}  // namespace sc

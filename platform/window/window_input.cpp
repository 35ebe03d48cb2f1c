/*
 * Turns SDL events into changes of the engine's Input through one PointerMapper, and returns what
 * an event asks of the window itself as a WindowRequest, which the caller carries out. handle()
 * takes one event at a time and brings pointer positions to drawable pixels first, from window
 * points for the mouse and from fractions for fingers, so the mapper works in one unit. This rests
 * on set_view() having been given the current sizes, and being called again when they change.
 */
#include "platform/window/window_input.hpp"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>
#include <SDL2/SDL_video.h>

#include <string>

namespace sc {

bool no_display(const char* driver, const char* asked) {
    // Any non-empty request counts, whatever it names. A null driver becomes an empty string
    // below, which gives false.
    if (asked && *asked) return false;
    std::string d = driver ? driver : "";
    return d == "offscreen" || d == "dummy";
}

void WindowInput::set_view(const Letterbox& view, int drawable_w, int drawable_h, float point_scale_x,
                           float point_scale_y) {
    mapper_.set_view(view);
    drawable_w_ = drawable_w;
    drawable_h_ = drawable_h;
    scale_x_ = point_scale_x;
    scale_y_ = point_scale_y;
}

WindowRequest WindowInput::handle(const SDL_Event& e, Input& in) {
    WindowRequest r;
    // Finger points are fractions of the window.
    auto fx = [&] { return e.tfinger.x * float(drawable_w_); };
    // On a drawable 720 high, a finger at 0.5 lands at 360, as does a mouse at 180 points with a
    // scale of 2.
    auto fy = [&] { return e.tfinger.y * float(drawable_h_); };
    switch (e.type) {
    case SDL_QUIT: r.quit = true; break;
    case SDL_WINDOWEVENT:
        // Set before the kind is looked at, so that a resize, which has no case below, is still
        // reported.
        r.view_changed = true;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: r.quit = true; break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            r.hide = true;
            mapper_.release_all(in);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED: r.show = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: mapper_.release_all(in); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) r.toggle_fullscreen = true;
        if (e.key.keysym.sym == SDLK_F12) r.screenshot = true;
        break;
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) mapper_.back_key(in);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID) mapper_.mouse_down(in, px(e.button.x), py(e.button.y), e.button.button);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID) mapper_.mouse_up(in, px(e.button.x), py(e.button.y), e.button.button);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) mapper_.mouse_move(in, px(e.motion.x), py(e.motion.y));
        break;
    case SDL_FINGERDOWN:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) mapper_.finger_down(in, e.tfinger.fingerId, fx(), fy());
        break;
    case SDL_FINGERMOTION:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) mapper_.finger_move(in, e.tfinger.fingerId, fx(), fy());
        break;
    case SDL_FINGERUP:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) mapper_.finger_up(in, e.tfinger.fingerId, fx(), fy());
        break;
    default: break;
    }
    return r;
}

}  // namespace sc

#include "platform/window/gl_context.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

namespace sc {

namespace {

// Creates the window and context on the current video driver; false leaves
// nothing behind.
bool open_on_current_driver(const GlContextOptions& o, SDL_Window** window, SDL_GLContext* context, std::string* error) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    *window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               flags);
    if (!*window) {
        if (error) *error = std::string("cannot create a window: ") + SDL_GetError();
        return false;
    }
    *context = SDL_GL_CreateContext(*window);
    if (!*context) {
        if (error) *error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(*window);
        *window = nullptr;
        return false;
    }
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker: keeps every library loaded so far (the GL driver's
// modules among them) loaded to the end of the process. What a driver never
// frees is then reported under its library's name, which tools/lsan.supp
// matches, instead of under an unknown module once the driver is unloaded.
void keep_loaded_libraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void keep_loaded_libraries() {}
#endif

}  // namespace

std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& o, std::string* error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");   // kept; the input mapper drops them by id
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");   // a mouse is not a finger

    bool try_offscreen = o.prefer_offscreen_driver && !std::getenv("SDL_VIDEODRIVER") &&
                         SDL_WasInit(SDL_INIT_VIDEO) == 0;
    std::string first_error;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    if (try_offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (!open_on_current_driver(o, &window, &context, &first_error)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        } else {
            first_error = std::string("offscreen video driver: ") + SDL_GetError();
        }
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (!window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) {
                *error = std::string("cannot start SDL video: ") + SDL_GetError();
                if (!first_error.empty()) *error += " (" + first_error + ")";
            }
            return nullptr;
        }
        std::string second_error;
        if (!open_on_current_driver(o, &window, &context, &second_error)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            if (error) *error = second_error + (first_error.empty() ? "" : " (" + first_error + ")");
            return nullptr;
        }
    }

    std::unique_ptr<GlContext> c(new GlContext);
    c->window_ = window;
    c->context_ = context;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        if (error) *error = std::string("cannot make the GL context current: ") + SDL_GetError();
        return nullptr;
    }
    // Adaptive vsync first, then plain; the frame loop keeps its own cap either way.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    keep_loaded_libraries();
    return c;
}

GlContext::~GlContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    // The video subsystem (and the GL driver it loaded) stays up for the rest
    // of the process: a later context reuses it, and the driver's own
    // allocations stay reachable instead of turning into unattributed leaks.
    if (window_) SDL_DestroyWindow(window_);
}

void GlContext::make_current() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlContext::swap() { SDL_GL_SwapWindow(window_); }

void GlContext::drawable_size(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }

void GlContext::window_size(int* w, int* h) const { SDL_GetWindowSize(window_, w, h); }

const char* GlContext::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string GlContext::renderer_name() const {
    auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

}  // namespace sc

/*
 * Opens an SDL window with an OpenGL ES context and works out what its back buffer still holds
 * after a present. create() tries one or two video drivers, makes the context current and then
 * runs find_buffer_keeping(), which sets keeps_ and the handles and function pointers that go with
 * it. From then on swap() and back_buffer_age() both branch on keeps_, and the age stays 0 until
 * swap() has set presented_. The EGL and GLX calls are looked up at run time in libraries already
 * loaded, so a missing one leads to another method or to Unknown.
 */
#include "platform/window/gl_context.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <link.h>
#endif

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include "platform/window/renderer.hpp"

namespace sc {

namespace {

// Creates the window and context on the current video driver; false leaves
// nothing behind.
bool open_on_current_driver(const GlContextOptions& o, SDL_Window** window, SDL_GLContext* context, std::string* error) {
    // GL attributes are global to SDL and are read when the window and context are made, so they
    // are reset and set again before each attempt.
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
        // The window pointer must go back to null here: create() tests it to decide whether to try
        // the default driver.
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
    // Names are gathered first and the libraries reopened afterwards, so the loader's list is not
    // worked on while it is being walked.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is listed with an empty name and is skipped; returning 0 keeps the
            // walk going.
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD finds a library that is already in memory without loading one, and RTLD_NODELETE
    // pins it; the handles need no closing.
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void keep_loaded_libraries() {}
#endif

// A loaded library's symbol, or nullptr when the library is not loaded.
template <class F>
F loaded_symbol(const char* library, const char* name) {
    // RTLD_NOLOAD yields a handle just for a library already in the process, and takes a reference
    // that the dlclose below gives back.
    void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return nullptr;
    void* f = dlsym(lib, name);
    dlclose(lib);   // still loaded: SDL holds it
    return reinterpret_cast<F>(f);
}

// Matches whole words in a space-separated list. Looking for "GLX_EXT_swap" in
// "GLX_EXT_swap_control GLX_EXT_swap", the first hit is followed by '_' and rejected; the search
// moves on 12 characters and accepts the second, which has a space before it and the end after it.
// A null list holds nothing.
bool has_extension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// GLX's names, as glx.h and its extensions give them.
constexpr int kGlxScreen = 0x800C, kGlxFbconfigId = 0x8013, kGlxSwapMethod = 0x8060, kGlxSwapCopy = 0x8062;
constexpr int kGlxBackBufferAge = 0x20F4;
constexpr int kEglBufferAge = 0x313D;

}  // namespace

// Tries EGL, then GLX, and within each prefers an age the system reports over a fixed property of
// the surface. What it leaves in the function pointers matters as much as keeps_, since
// back_buffer_age() picks its query by which pointer is set.
void GlContext::find_buffer_keeping() {
    keeps_ = Keeps::Unknown;
    // EGL (SDL's off-screen driver, Wayland, X11 without GLX's ES contexts).
    using EglCurrent = void* (*)();
    using EglSurfaceOf = void* (*)(EGLint);
    using EglQueryString = const char* (*)(void*, EGLint);
    using EglChooseConfig = EGLBoolean (*)(void*, const EGLint*, void**, EGLint, EGLint*);
    using EglConfigAttrib = EGLBoolean (*)(void*, void*, EGLint, EGLint*);
    constexpr const char* kEgl = "libEGL.so.1";
    auto egl_context = loaded_symbol<EglCurrent>(kEgl, "eglGetCurrentContext");
    auto egl_display = loaded_symbol<EglCurrent>(kEgl, "eglGetCurrentDisplay");
    auto egl_surface = loaded_symbol<EglSurfaceOf>(kEgl, "eglGetCurrentSurface");
    auto egl_string = loaded_symbol<EglQueryString>(kEgl, "eglQueryString");
    auto egl_choose = loaded_symbol<EglChooseConfig>(kEgl, "eglChooseConfig");
    auto egl_attrib = loaded_symbol<EglConfigAttrib>(kEgl, "eglGetConfigAttrib");
    egl_query_surface_ = loaded_symbol<decltype(egl_query_surface_)>(kEgl, "eglQuerySurface");
    // The library may be loaded while the current context belongs to GLX, so egl_context() has to
    // return one before EGL is believed. It comes last because the pointers must be checked before
    // the call.
    if (egl_context && egl_display && egl_surface && egl_string && egl_choose && egl_attrib && egl_query_surface_ &&
        egl_context()) {
        display_ = egl_display();
        surface_ = egl_surface(EGL_DRAW);
        if (has_extension(egl_string(display_, EGL_EXTENSIONS), "EGL_EXT_buffer_age")) {
            keeps_ = Keeps::ByAge;
            return;
        }
        EGLint id = 0, n = 0, types = 0, behaviour = 0;
        void* config = nullptr;
        // The surface gives just the number of its config, while eglGetConfigAttrib wants the
        // handle. Choosing by EGL_CONFIG_ID makes EGL ignore other criteria, so one match is
        // expected. A config that supports neither windows nor pixmaps can belong to nothing but a
        // pbuffer.
        if (egl_query_surface_(display_, surface_, EGL_CONFIG_ID, &id)) {
            const EGLint match[] = {EGL_CONFIG_ID, id, EGL_NONE};
            if (egl_choose(display_, match, &config, 1, &n) && n == 1 &&
                egl_attrib(display_, config, EGL_SURFACE_TYPE, &types) &&
                (types & (EGL_WINDOW_BIT | EGL_PIXMAP_BIT)) == 0) {
                keeps_ = Keeps::Always;   // a pbuffer: its swap does nothing
                return;
            }
        }
        // Without preserved contents keeps_ stays Unknown, and each frame then starts from age 0.
        if (egl_query_surface_(display_, surface_, EGL_SWAP_BEHAVIOR, &behaviour) &&
            behaviour == EGL_BUFFER_PRESERVED)
            keeps_ = Keeps::Always;
        return;
    }
    // back_buffer_age() tests the EGL pointer before the GLX one, so a pointer found in a loaded
    // but unused libEGL must not survive into the GLX case.
    egl_query_surface_ = nullptr;
    // GLX (SDL's X11 driver, where the driver makes ES contexts through it).
    using GlxCurrent = void* (*)();
    using GlxDrawable = unsigned long (*)();
    using GlxQueryContext = int (*)(void*, void*, int, int*);
    using GlxExtensions = const char* (*)(void*, int);
    using GlxChoose = void** (*)(void*, int, const int*, int*);
    using GlxConfigAttrib = int (*)(void*, void*, int, int*);
    using XFree = int (*)(void*);
    const char* glx = "libGLX.so.0";
    // Where libGLX is not loaded, libGL may export the same glX calls itself.
    if (!loaded_symbol<GlxCurrent>(glx, "glXGetCurrentContext")) glx = "libGL.so.1";
    auto glx_context = loaded_symbol<GlxCurrent>(glx, "glXGetCurrentContext");
    auto glx_display = loaded_symbol<GlxCurrent>(glx, "glXGetCurrentDisplay");
    auto glx_drawable = loaded_symbol<GlxDrawable>(glx, "glXGetCurrentDrawable");
    auto glx_query_context = loaded_symbol<GlxQueryContext>(glx, "glXQueryContext");
    auto glx_extensions = loaded_symbol<GlxExtensions>(glx, "glXQueryExtensionsString");
    auto glx_choose = loaded_symbol<GlxChoose>(glx, "glXChooseFBConfig");
    auto glx_attrib = loaded_symbol<GlxConfigAttrib>(glx, "glXGetFBConfigAttrib");
    auto x_free = loaded_symbol<XFree>("libX11.so.6", "XFree");
    glx_query_drawable_ = loaded_symbol<decltype(glx_query_drawable_)>(glx, "glXQueryDrawable");
    // An extension's call comes from the driver, through glXGetProcAddressARB.
    using GlxProc = void* (*)(const unsigned char*);
    // A non-null address does not prove that the driver supports the call, so the extension string
    // is checked as well before ByCopy is chosen.
    if (auto proc = loaded_symbol<GlxProc>(glx, "glXGetProcAddressARB"))
        glx_copy_sub_buffer_ = reinterpret_cast<decltype(glx_copy_sub_buffer_)>(
            proc(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
    void* context = glx_context ? glx_context() : nullptr;
    // Without a current GLX context nothing here can be queried; the pointers are cleared and
    // keeps_ stays Unknown, so swap() uses SDL's ordinary swap.
    if (!context || !glx_display || !glx_drawable || !glx_query_context || !glx_extensions) {
        glx_query_drawable_ = nullptr;
        glx_copy_sub_buffer_ = nullptr;
        return;
    }
    display_ = glx_display();
    drawable_ = glx_drawable();
    int screen = 0;
    // The extension string and the config lookup below are both per screen, so the context's own
    // screen is asked for first.
    glx_query_context(display_, context, kGlxScreen, &screen);
    const char* extensions = glx_extensions(display_, screen);
    if (glx_query_drawable_ && has_extension(extensions, "GLX_EXT_buffer_age")) {
        keeps_ = Keeps::ByAge;
        return;
    }
    int id = 0, n = 0, method = 0;
    // These GLX queries return 0 for success, the reverse of the EGL ones above.
    if (has_extension(extensions, "GLX_OML_swap_method") && glx_choose && glx_attrib && x_free &&
        glx_query_context(display_, context, kGlxFbconfigId, &id) == 0) {
        const int match[] = {kGlxFbconfigId, id, 0};
        if (void** configs = glx_choose(display_, screen, match, &n)) {
            if (n > 0 && glx_attrib(display_, configs[0], kGlxSwapMethod, &method) == 0 && method == kGlxSwapCopy)
                keeps_ = Keeps::Always;
            // Xlib allocated the array, so XFree must release it; the method has been read from
            // its first entry by then.
            x_free(configs);
        }
        if (keeps_ == Keeps::Always) return;
    }
    // A software rasteriser presents by copying the back buffer in any case;
    // copying it ourselves keeps it as drawn by definition. On a GPU a swap
    // stays the way to present.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The copy needs the call, the extension and a software rasteriser together; if one is
    // lacking, keeps_ stays Unknown.
    if (glx_copy_sub_buffer_ && has_extension(extensions, "GLX_MESA_copy_sub_buffer") &&
        software_rasteriser(renderer ? renderer : ""))
        keeps_ = Keeps::ByCopy;
}

// With ages reported, 2 means the buffer holds the frame before the last one presented. The fixed
// cases give 1, the last frame, and whatever is unknown gives 0.
int GlContext::back_buffer_age() {
    if (!presented_) return 0;
    switch (keeps_) {
    case Keeps::Always:
    case Keeps::ByCopy: return 1;
    case Keeps::ByAge:
        if (egl_query_surface_) {
            EGLint age = 0;
            // A failed query or a negative age becomes 0, which callers read as undefined
            // contents.
            return egl_query_surface_(display_, surface_, kEglBufferAge, &age) ? std::max(age, 0) : 0;
        }
        if (glx_query_drawable_) {
            unsigned age = 0;
            glx_query_drawable_(display_, drawable_, kGlxBackBufferAge, &age);
            // Capped while still unsigned: 4294967295 becomes 64 rather than turning negative in
            // the cast.
            return int(std::min(age, 64u));
        }
        return 0;
    case Keeps::Unknown: break;
    }
    return 0;
}

// Tries the offscreen driver if allowed, then the default one, and sets up the context on
// whichever worked. Each failed attempt closes the video subsystem it started.
std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& o, std::string* error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");   // kept; the input mapper drops them by id
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");   // a mouse is not a finger

    // SDL picks its driver when video starts, so the offscreen hint is of use just while video is
    // not running. A driver named in the environment takes precedence.
    bool try_offscreen = o.prefer_offscreen_driver && !std::getenv("SDL_VIDEODRIVER") &&
                         SDL_WasInit(SDL_INIT_VIDEO) == 0;
    std::string first_error;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    if (try_offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            // Video has to be shut down again, or the init below would keep the offscreen driver
            // instead of choosing anew.
            if (!open_on_current_driver(o, &window, &context, &first_error)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        } else {
            first_error = std::string("offscreen video driver: ") + SDL_GetError();
        }
        // Reset in success and failure alike, so that a later start of SDL video is not tied to
        // the offscreen driver.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // A null window means that the offscreen attempt was skipped or failed; first_error tells the
    // two apart.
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
            // The later failure leads and the earlier one follows in brackets, as in "cannot
            // create a window: A (offscreen video driver: B)".
            if (error) *error = second_error + (first_error.empty() ? "" : " (" + first_error + ")");
            return nullptr;
        }
    }

    // From here the object owns both handles, so the early return below releases them through the
    // destructor. The constructor is private, which rules out make_unique.
    std::unique_ptr<GlContext> c(new GlContext);
    c->window_ = window;
    c->context_ = context;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        if (error) *error = std::string("cannot make the GL context current: ") + SDL_GetError();
        return nullptr;
    }
    // Adaptive vsync first, then plain; the frame loop keeps its own cap either way.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Set explicitly, because the interval a new context starts with is not necessarily 0.
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    keep_loaded_libraries();
    // Has to follow SDL_GL_MakeCurrent, since it inspects whatever context and surface are
    // current.
    c->find_buffer_keeping();
    return c;
}

GlContext::~GlContext() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    // The video subsystem (and the GL driver it loaded) stays up for the rest
    // of the process: a later context reuses it, and the driver's own
    // allocations stay reachable instead of turning into unattributed leaks.
    if (window_) SDL_DestroyWindow(window_);
}

void GlContext::make_current() {
    // Skips the switch when the context is already current on this thread.
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlContext::swap() {
    // Copies the whole drawable, asking its size each time because the window may have been
    // resized. The back buffer itself is left as drawn, which is why its age is 1.
    if (keeps_ == Keeps::ByCopy) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        glx_copy_sub_buffer_(display_, drawable_, 0, 0, w, h);
    } else {
        SDL_GL_SwapWindow(window_);
    }
    presented_ = true;
}

void GlContext::drawable_size(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }

void GlContext::window_size(int* w, int* h) const { SDL_GetWindowSize(window_, w, h); }

const char* GlContext::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// Needs the context to be current; a string GL does not give shows as "?".
std::string GlContext::renderer_name() const {
    auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

}  // namespace sc

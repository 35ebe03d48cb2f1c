#pragma once
// An SDL window with an OpenGL ES 3.0 context. The desktop window shows it;
// off-screen capture keeps it hidden (or uses SDL's "offscreen" driver) and
// draws into a framebuffer object instead.

#include <memory>
#include <string>

struct SDL_Window;

namespace sc {

struct GlContextOptions {
    std::string title = "Site Crew";
    int width = 1280;
    int height = 720;
    bool hidden = false;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    // For capture: prefer SDL's "offscreen" video driver when SDL_VIDEODRIVER
    // is not set, falling back to the default driver with a hidden window.
    bool prefer_offscreen_driver = false;
};

class GlContext {
public:
    // nullptr, with a message in `error`, when no window or GL ES 3.0 context can be had.
    static std::unique_ptr<GlContext> create(const GlContextOptions& options, std::string* error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    void make_current();
    // Shows the frame drawn: swaps the buffers, or, where the back buffer
    // is presented by copying it (see back_buffer_age), copies it to the window.
    void swap();
    // What the back buffer holds as the next frame begins: n, the frame
    // presented n presents ago; 0 when the window system does not say (after
    // a swap its contents are then undefined). An EGL surface that tells its
    // age (EGL_EXT_buffer_age) or keeps its contents (a pbuffer, whose swap
    // does nothing; one set to preserve them), and on GLX one that tells its
    // age (GLX_EXT_buffer_age) or swaps by copying; on a software rasteriser
    // a GLX back buffer that can be copied to the window
    // (GLX_MESA_copy_sub_buffer) is presented that way and keeps what was
    // drawn. 0 before the first present.
    int back_buffer_age();
    // The framebuffer size in pixels (larger than the window's size in points on HiDPI screens).
    void drawable_size(int* w, int* h) const;
    void window_size(int* w, int* h) const;
    // The SDL video driver in use ("offscreen", "x11", "wayland" ...).
    const char* driver() const;
    // The GL_RENDERER string, for the log.
    std::string renderer_name() const;

private:
    GlContext() = default;
    // Finds out, once the context is current, how the back buffer keeps its
    // contents over a present.
    void find_buffer_keeping();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    enum class Keeps { Unknown, Always, ByAge, ByCopy };
    Keeps keeps_ = Keeps::Unknown;
    bool presented_ = false;
    // The window system's calls for it, looked up in its library.
    void* display_ = nullptr;   // EGLDisplay or the X Display
    void* surface_ = nullptr;   // EGLSurface
    unsigned long drawable_ = 0;
    unsigned (*egl_query_surface_)(void*, void*, int, int*) = nullptr;
    int (*glx_query_drawable_)(void*, unsigned long, int, unsigned*) = nullptr;
    void (*glx_copy_sub_buffer_)(void*, unsigned long, int, int, int, int) = nullptr;
};

}  // namespace sc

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
    void swap();
    // The framebuffer size in pixels (larger than the window's size in points on HiDPI screens).
    void drawable_size(int* w, int* h) const;
    void window_size(int* w, int* h) const;
    // The SDL video driver in use ("offscreen", "x11", "wayland" ...).
    const char* driver() const;
    // The GL_RENDERER string, for the log.
    std::string renderer_name() const;

private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace sc

#pragma once
// Frames drawn into an off-screen framebuffer of a hidden GL ES context (SDL's
// "offscreen" driver when no other is asked for): the screenshots of
// headless runs, and the renderer's own tests. Each picture has the
// engine's screen shape, as high as the options ask, and at most kMaxWidth
// pixels wide (a wider shape draws nothing, and saving says why).

#include <memory>
#include <string>
#include <vector>

#include "platform/window/gl_context.hpp"
#include "platform/window/image.hpp"
#include "platform/window/renderer.hpp"
#include "platform/window/window.hpp"

namespace sc {

class OffscreenCapture : public FrameCapture {
public:
    // nullptr, with a message in `error`, when no GL ES 3.0 context can be had.
    static std::unique_ptr<OffscreenCapture> create(const WindowOptions& options, std::string* error);
    ~OffscreenCapture() override;

    static constexpr int kMaxWidth = 8192;

    void draw(Engine& engine) override;
    bool save_png(const std::string& path, std::string* error) override;
    // The last drawn frame, read back.
    Image image();

    // The framebuffers frames are drawn into, in turn, as a window's chain
    // of back buffers: each frame goes into the next, and the renderer is
    // told how many frames ago that one was drawn (nothing until it has
    // been), or, with `tell_age` false, never told. One, told, by default:
    // a framebuffer keeps what was drawn into it.
    void use_buffers(int count, bool tell_age);

    Renderer& renderer() { return *renderer_; }
    RenderOptions& render_options() { return render_options_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    OffscreenCapture() = default;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Renderer> renderer_;
    RenderOptions render_options_;
    struct Buffer {
        unsigned fbo = 0, color = 0;
        long drawn = 0;   // the frame last drawn into it, from 1; 0 none
    };
    std::vector<Buffer> buffers_;
    size_t current_ = 0;
    long frame_ = 0;
    bool tell_age_ = true;
    bool make_buffers(size_t count);
    void drop_buffers();
    int width_ = 0, height_ = 0;
    int base_height_ = 0;   // pictures are this high, as wide as the engine's screen shape asks
    bool drawn_ = false;
    std::string error_;   // why the last frame was not drawn
};

}  // namespace sc

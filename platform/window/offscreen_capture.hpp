#pragma once
// Frames drawn into an off-screen framebuffer of a hidden GL ES context (SDL's
// "offscreen" driver when no other is asked for): the screenshots of
// headless runs, and the renderer's own tests. Each picture has the
// engine's screen shape, as high as the options ask, and at most kMaxWidth
// pixels wide (a wider shape draws nothing, and saving says why).

#include <memory>
#include <string>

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

    Renderer& renderer() { return *renderer_; }
    RenderOptions& render_options() { return render_options_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    OffscreenCapture() = default;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Renderer> renderer_;
    RenderOptions render_options_;
    unsigned fbo_ = 0, color_ = 0;
    int width_ = 0, height_ = 0;
    int base_height_ = 0;   // pictures are this high, as wide as the engine's screen shape asks
    bool drawn_ = false;
    std::string error_;   // why the last frame was not drawn
};

}  // namespace sc

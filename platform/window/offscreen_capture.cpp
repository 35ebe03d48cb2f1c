/*
 * Draws engine frames into renderbuffer-backed framebuffers and reads the latest one back as an
 * image or PNG. create() sets up the GL context, then the buffers, then the renderer, and gives up
 * at the first failure. draw() sizes the buffers to the engine's screen shape, moves to the next
 * one and tells the renderer how old its contents are. image() and save_png() work from the buffer
 * draw() used last, and drawn_ says whether it holds a usable picture.
 */
#include "platform/window/offscreen_capture.hpp"

#include <GLES3/gl3.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

#include "platform/engine/engine.hpp"

namespace sc {

namespace {

// Each distinct warning once, on the error stream: the debug log belongs to
// the game (scripts read it).
Renderer::Warn once_to_stderr() {
    // Shared by copies of the returned callback, so a copied callback still remembers what was
    // printed.
    auto seen = std::make_shared<std::set<std::string>>();
    return [seen](const std::string& w) {
        if (seen->insert(w).second) std::cerr << "sitecrew: " << w << "\n";
    };
}

}  // namespace

std::unique_ptr<OffscreenCapture> OffscreenCapture::create(const WindowOptions& options, std::string* error) {
    // As in the window: decoded images (megabytes each, for a moment) go back
    // to the system when freed rather than staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    GlContextOptions go;
    go.width = options.width;
    go.height = options.height;
    go.hidden = true;
    go.resizable = false;
    go.vsync = false;
    go.prefer_offscreen_driver = true;
    auto ctx = GlContext::create(go, error);
    if (!ctx) return nullptr;

    std::unique_ptr<OffscreenCapture> c(new OffscreenCapture);
    // Handed over before the buffers are made, so that the destructor can release them if a later
    // step fails.
    c->context_ = std::move(ctx);
    c->width_ = options.width;
    c->height_ = options.height;
    c->base_height_ = options.height;
    c->render_options_.show_ad_slots = options.show_ad_slots;
    c->render_options_.fade_in = options.fade_in;
    if (!c->make_buffers(1)) {
        if (error) *error = "cannot make an off-screen framebuffer";
        return nullptr;
    }
    c->renderer_ = std::make_unique<Renderer>(options.asset_dir, once_to_stderr());
    if (!c->renderer_->ok()) {
        if (error) *error = c->renderer_->error();
        return nullptr;
    }
    return c;
}

// GL deletes act on the current context, so this one is made current before the renderer and
// buffers go; context_ itself is destroyed after this body.
OffscreenCapture::~OffscreenCapture() {
    if (!context_) return;
    context_->make_current();
    renderer_.reset();
    drop_buffers();
}

// Replaces the whole set at the current width_ and height_. Dropping the old set also clears
// drawn_, so image() returns nothing until the next draw().
bool OffscreenCapture::make_buffers(size_t count) {
    drop_buffers();
    buffers_.resize(std::max<size_t>(count, 1));
    for (Buffer& b : buffers_) {
        glGenFramebuffers(1, &b.fbo);
        glGenRenderbuffers(1, &b.color);
        glBindRenderbuffer(GL_RENDERBUFFER, b.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.color);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    }
    current_ = 0;
    return true;
}

void OffscreenCapture::drop_buffers() {
    for (Buffer& b : buffers_) {
        if (b.color) glDeleteRenderbuffers(1, &b.color);
        if (b.fbo) glDeleteFramebuffers(1, &b.fbo);
    }
    buffers_.clear();
    drawn_ = false;
}

// A count below 1 is taken as 1. frame_ runs on, but new buffers have drawn at 0, so the first
// frame in each reports no age.
void OffscreenCapture::use_buffers(int count, bool tell_age) {
    context_->make_current();
    tell_age_ = tell_age;
    if (!make_buffers(size_t(std::max(count, 1)))) error_ = "cannot make an off-screen framebuffer";
}

void OffscreenCapture::draw(Engine& engine) {
    context_->make_current();
    // The picture takes the engine's screen shape at the asked height; a
    // shape too wide for that is refused rather than drawn.
    double wide = std::max(1.0, std::round(double(base_height_) * engine.screen_width() / engine.screen_height()));
    // Checked while still a double, before the cast to int. At 720 high, a 1920x1080 engine screen
    // asks for 1280 and passes.
    if (wide > kMaxWidth) {
        error_ = "the screen's shape (" + std::to_string(engine.screen_width()) + "x" +
                 std::to_string(engine.screen_height()) + ") asks for a picture " + std::to_string(long(wide)) +
                 " pixels wide at " + std::to_string(base_height_) + " high; at most " + std::to_string(kMaxWidth);
        drawn_ = false;
        return;
    }
    error_.clear();
    int w = int(wide);
    if (w != width_ || base_height_ != height_) {
        width_ = w;
        height_ = base_height_;
        // New storage is given to the same renderbuffers, so they stay attached to their
        // framebuffers.
        for (Buffer& b : buffers_) {
            glBindRenderbuffer(GL_RENDERBUFFER, b.color);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
            b.drawn = 0;   // what it held is gone
        }
    }
    if (buffers_.empty()) {
        error_ = "cannot make an off-screen framebuffer";
        drawn_ = false;
        return;
    }
    current_ = (current_ + 1) % buffers_.size();
    Buffer& b = buffers_[current_];
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    ++frame_;
    // With three buffers, frame 4 returns to the one drawn in frame 1 and reports age 3; with one
    // buffer the age is 1 from the second frame on.
    render_options_.target_age = tell_age_ && b.drawn ? int(frame_ - b.drawn) : 0;
    b.drawn = frame_;
    renderer_->draw(engine, width_, height_, render_options_);
    // Nothing presents this frame: without a flush a software driver keeps
    // queueing every frame's commands and their data, frame after frame.
    glFlush();
    drawn_ = true;
}

Image OffscreenCapture::image() {
    if (!drawn_ || buffers_.empty()) return {};
    context_->make_current();
    // current_ moves on at the start of a draw, not at its end, so it still names the last
    // picture's buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, buffers_[current_].fbo);
    return renderer_->read_view();
}

bool OffscreenCapture::save_png(const std::string& path, std::string* error) {
    Image img = image();
    if (img.empty()) {
        // error_ is empty when no draw() has been tried, and otherwise holds the reason the last
        // one was refused.
        if (error) *error = error_.empty() ? "nothing drawn yet" : error_;
        return false;
    }
    return img.save_png(path, error);
}

std::unique_ptr<FrameCapture> make_frame_capture(const WindowOptions& options, std::string* error) {
    return OffscreenCapture::create(options, error);
}

}  // namespace sc

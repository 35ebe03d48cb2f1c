#pragma once
// The part of a window or image that shows the game: the largest rectangle
// of the engine's screen shape centred in it, with bars on the sides or at
// top and bottom. Also maps window points to engine screen pixels.
//
// A window gives the engine its own shape (fill): the whole window from 4:3
// to 21:9, the nearest of those shapes with bars beyond (platform/engine/view.hpp).

#include "platform/base/math.hpp"

namespace sc {

class Letterbox {
public:
    Letterbox() = default;
    // `outer_w` x `outer_h`: the window (or framebuffer); `logical_w` x
    // `logical_h`: the engine's screen size, whose shape is kept.
    Letterbox(int outer_w, int outer_h, int logical_w, int logical_h);
    // The whole of a window of `outer_w` x `outer_h` when its shape is from
    // 4:3 to 21:9, else the largest centred rectangle of the nearest of those
    // shapes; its engine screen is its own size in pixels.
    static Letterbox fill(int outer_w, int outer_h);
    // The engine's screen size this view maps to.
    int logical_width() const { return logical_w_; }
    int logical_height() const { return logical_h_; }

    // The view in the outer space, origin top left (window convention).
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // The same rectangle measured from the bottom (GL viewport convention).
    int gl_y() const { return outer_h_ - y_ - h_; }

    // A point in the outer space (origin top left) to engine screen pixels
    // (origin bottom left). Points in the bars map outside 0..logical.
    Vec2 to_engine(float px, float py) const;
    // Engine pixels per outer pixel (1.5 for a 1920-wide engine in a 1280-wide view).
    float engine_per_pixel() const { return w_ > 0 ? float(logical_w_) / float(w_) : 1.0f; }

private:
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    int outer_h_ = 0;
    int logical_w_ = 1, logical_h_ = 1;
};

}  // namespace sc

/*
 * Fits a rectangle of a given shape into an outer area and maps outer points into that shape's own
 * pixels. The constructor does the fitting, and fill() picks a shape for a window and hands it on.
 */
#include "platform/window/letterbox.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/view.hpp"

namespace sc {

Letterbox::Letterbox(int outer_w, int outer_h, int logical_w, int logical_h)
    : outer_h_(std::max(outer_h, 0)), logical_w_(std::max(logical_w, 1)), logical_h_(std::max(logical_h, 1)) {
    outer_w = std::max(outer_w, 0);
    // Width if the full height is used; fall back to the full width when that is too wide.
    long long fit_w = std::llround(double(outer_h_) * logical_w_ / logical_h_);
    if (fit_w <= outer_w) {
        w_ = int(fit_w);
        h_ = outer_h_;
    } else {
        w_ = outer_w;
        // A 1000x1000 area with a 1600x900 screen would need width 1778, so width stays 1000,
        // height becomes 563 and y_ 218.
        h_ = int(std::min<long long>(std::llround(double(outer_w) * logical_h_ / logical_w_), outer_h_));
    }
    x_ = (outer_w - w_) / 2;
    y_ = (outer_h_ - h_) / 2;
}

Letterbox Letterbox::fill(int outer_w, int outer_h) {
    outer_w = std::max(outer_w, 1);
    outer_h = std::max(outer_h, 1);
    int w = outer_w, h = outer_h;
    double aspect = double(outer_w) / outer_h;
    if (aspect > kWidestAspect) w = std::max(1, int(std::lround(outer_h * kWidestAspect)));
    else if (aspect < kNarrowestAspect) h = std::max(1, int(std::lround(outer_w / kNarrowestAspect)));
    return Letterbox(outer_w, outer_h, w, h);
}

Vec2 Letterbox::to_engine(float px, float py) const {
    if (w_ <= 0 || h_ <= 0) return {0, 0};
    // Bars give u or v outside 0 to 1; v is flipped because engine y grows upwards.
    float u = (px - float(x_)) / float(w_);
    float v = (py - float(y_)) / float(h_);
    return {u * float(logical_w_), (1.0f - v) * float(logical_h_)};
}

}  // namespace sc

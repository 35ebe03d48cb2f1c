#include "platform/view.hpp"

#include <cmath>

namespace sc {

ViewExtent view_extent(float ortho_size, double width, double height) {
    // A zero or negative side falls back to the design shape, so nothing divides by zero.
    double aspect = width > 0 && height > 0 ? width / height : kDesignAspect;
    double s = ortho_size;
    // Narrower than the design shape: keep its width, show more above and below.
    if (aspect < kDesignAspect) return {s * kDesignAspect, s * kDesignAspect / aspect};
    return {s * aspect, s};
}

bool in_outer_view(Vec2 camera, float ortho_size, Vec2 min, Vec2 max) {
    auto overlaps = [&](ViewExtent e) {
        return max.x > camera.x - e.half_w && min.x < camera.x + e.half_w && max.y > camera.y - e.half_h &&
               min.y < camera.y + e.half_h;
    };
    // The two views form a cross, so each is tested alone: at size 5 a small box around (10, 6)
    // from the camera lies in neither.
    return overlaps(widest_extent(ortho_size)) || overlaps(tallest_extent(ortho_size));
}

double phone_mm_per_unit(float ortho_size) {
    // The screen's height: a 6-inch diagonal at 20:9.
    constexpr double kPhoneHeightMm = 6 * 25.4 * 9 / 21.93171219946131;   // sqrt(20^2 + 9^2)
    // 20:9 is wider than the design shape, so the view is 2 * ortho_size high.
    return kPhoneHeightMm / (2.0 * ortho_size);
}

}  // namespace sc

#include "platform/engine/view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/components.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

ViewExtent view_extent(float ortho_size, double width, double height) {
    double aspect = width > 0 && height > 0 ? width / height : kDesignAspect;
    double s = ortho_size;
    // Narrower than the design shape: keep its width, show more above and below.
    if (aspect < kDesignAspect) return {s * kDesignAspect, s * kDesignAspect / aspect};
    return {s * aspect, s};
}

ViewRect framed_view(ViewRect view, Vec2 min, Vec2 max, float weight) {
    double t = std::clamp(double(weight), 0.0, 1.0);
    if (t <= 0 || view.half_w <= 0 || view.half_h <= 0 || max.x < min.x || max.y < min.y) return view;
    double k = std::max({1.0, (double(max.x) - min.x) / 2 / view.half_w, (double(max.y) - min.y) / 2 / view.half_h});
    double hw = view.half_w * k, hh = view.half_h * k;
    // Across, the nearest centre from which the box shows whole (hw covers
    // its half); up and down, its lower edge on the view's: what the view
    // gains above it is sky, and nothing put away below comes into sight.
    double cx = std::clamp(view.x, double(max.x) - hw, double(min.x) + hw);
    double cy = double(min.y) + hh;
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(view.x, cx), mix(view.y, cy), mix(view.half_w, hw), mix(view.half_h, hh)};
}

bool in_outer_view(Vec2 camera, float ortho_size, Vec2 min, Vec2 max) {
    auto overlaps = [&](ViewExtent e) {
        return max.x > camera.x - e.half_w && min.x < camera.x + e.half_w && max.y > camera.y - e.half_h &&
               min.y < camera.y + e.half_h;
    };
    return overlaps(widest_extent(ortho_size)) || overlaps(tallest_extent(ortho_size));
}

namespace {
void add_shown(const GameObject& o, Bounds& out) {
    if (!o.active_in_hierarchy()) return;
    if (const Sprite* s = o.get<Sprite>(); s && s->enabled && s->color.clamped().a > 0) {
        Vec3 p = o.position(), k = o.lossy_scale();
        double a = double(o.euler().z) * 3.14159265358979323846 / 180;
        double hw = std::fabs(double(s->size.x) * k.x) / 2, hh = std::fabs(double(s->size.y) * k.y) / 2;
        double ex = std::fabs(std::cos(a)) * hw + std::fabs(std::sin(a)) * hh;
        double ey = std::fabs(std::sin(a)) * hw + std::fabs(std::cos(a)) * hh;
        Bounds b;
        b.min = {float(p.x - ex), float(p.y - ey), p.z};
        b.max = {float(p.x + ex), float(p.y + ey), p.z};
        b.empty = false;
        if (out.empty) out = b;
        else {
            out.min = {std::min(out.min.x, b.min.x), std::min(out.min.y, b.min.y), std::min(out.min.z, b.min.z)};
            out.max = {std::max(out.max.x, b.max.x), std::max(out.max.y, b.max.y), std::max(out.max.z, b.max.z)};
        }
    }
    for (const GameObject* c : o.children()) add_shown(*c, out);
}
}  // namespace

Bounds shown_bounds(const GameObject& object) {
    Bounds b;
    add_shown(object, b);
    return b;
}

double phone_mm_per_unit(float ortho_size) {
    // The screen's height: a 6-inch diagonal at 20:9.
    constexpr double kPhoneHeightMm = 6 * 25.4 * 9 / 21.93171219946131;   // sqrt(20^2 + 9^2)
    // 20:9 is wider than the design shape, so the view is 2 * ortho_size high.
    return kPhoneHeightMm / (2.0 * ortho_size);
}

}  // namespace sc

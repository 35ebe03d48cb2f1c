#pragma once
// A colour as the renderer hands it to the GPU: four bytes, each channel
// clamped to 0..1 first. Scene colours are stored unclamped (an alpha may
// run past 1 while a task fills it up); only the drawn value is clamped.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/base/math.hpp"

namespace sc {

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    static uint8_t unit_byte(float v) {
        if (!(v > 0)) return 0;   // also NaN
        return uint8_t(std::lround(std::min(v, 1.0f) * 255.0f));
    }
    static Rgba8 from(const Color& c) { return {unit_byte(c.r), unit_byte(c.g), unit_byte(c.b), unit_byte(c.a)}; }
    // Channel-wise product of two drawn colours.
    static Rgba8 times(const Color& a, const Color& b) {
        Color x = a.clamped(), y = b.clamped();
        return from({x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a});
    }
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

}  // namespace sc

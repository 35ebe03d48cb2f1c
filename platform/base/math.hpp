#pragma once
// Small value types shared by the whole engine. All 32-bit floats: the game
// relies on single-precision sums (alphas stepped by 0.05, for example).

#include <cmath>

namespace sc {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend bool operator==(const Vec3&, const Vec3&) = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

// Component-wise product (used for scales).
inline Vec3 scale_mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;

    // The colour as drawn: every channel clamped to [0, 1]. Stored values stay unclamped.
    Color clamped() const {
        auto c = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
        return {c(r), c(g), c(b), c(a)};
    }
};

inline constexpr Color kShown{1, 1, 1, 1};
inline constexpr Color kHidden{1, 1, 1, 0};

// x, y, width, height.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Axis-aligned box in world space.
struct Bounds {
    Vec3 min, max;
    bool empty = true;

    bool contains_xy(float x, float y) const {
        return !empty && x >= min.x && x <= max.x && y >= min.y && y <= max.y;
    }
    // Edges included; a box of no depth holds the points of its own z.
    bool contains(Vec3 p) const { return contains_xy(p.x, p.y) && p.z >= min.z && p.z <= max.z; }
    bool overlaps(const Bounds& o, bool with_z) const {
        if (empty || o.empty) return false;
        if (max.x < o.min.x || o.max.x < min.x) return false;
        if (max.y < o.min.y || o.max.y < min.y) return false;
        if (with_z && (max.z < o.min.z || o.max.z < min.z)) return false;
        return true;
    }
};

inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kDegToRad = 1.0f / 57.29578f;

}  // namespace sc

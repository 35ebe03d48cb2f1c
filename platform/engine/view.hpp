#pragma once
// How a camera's view fills a screen of any shape.
//
// Scenes are laid out for a 16:9 screen: a camera of `ortho_size` s shows
// the design area, 2 s high and 2 s * 16 / 9 wide, around its position
// (with today's s = 5: x +-8.89, y +-5 around the camera). Every screen from
// 4:3 to 21:9 is filled without bars: the view keeps the whole design area
// and grows in the direction the screen is longer, showing more world.
//
//   screen      half width       half height      (s = 5)
//   4:3         s * 16 / 9       s * 4 / 3        8.89 x 6.67
//   16:9        s * 16 / 9       s                8.89 x 5
//   20:9        s * 20 / 9       s                11.11 x 5
//   21:9        s * 21 / 9       s                11.67 x 5
//
// Rules for scene data that follow from it:
//   - everything a child presses, drags or drops onto stays inside the design
//     area of the camera station where it is offered;
//   - skies, ground and backdrops cover the outer view of every station:
//     x +-s * 21 / 9 and y +-s * 4 / 3 around it;
//   - whatever a scene sends away, parks or puts aside ends outside the outer
//     view of every station it could be seen from (the automation command
//     `check-offscreen` tests it at a station).
// Screens narrower than 4:3 or wider than 21:9 show the nearest of those
// shapes, centred, with bars (Letterbox::fill).

#include "platform/base/math.hpp"

namespace sc {

class GameObject;

inline constexpr double kDesignAspect = 16.0 / 9;
inline constexpr double kNarrowestAspect = 4.0 / 3;
inline constexpr double kWidestAspect = 21.0 / 9;

struct ViewExtent {
    double half_w = 0, half_h = 0;
};

// The part of the world a camera of `ortho_size` shows on a screen of
// `width` x `height` pixels (any shape; outside 4:3..21:9 the shape is taken
// as it is, the caller letterboxes).
ViewExtent view_extent(float ortho_size, double width, double height);

// The design area: what a 16:9 screen shows.
inline ViewExtent design_extent(float ortho_size) { return {ortho_size * kDesignAspect, ortho_size}; }

// The outer view: every point some screen from 4:3 to 21:9 shows lies in
// the widest view (21:9) or the tallest (4:3).
inline ViewExtent widest_extent(float ortho_size) { return {ortho_size * kWidestAspect, ortho_size}; }
inline ViewExtent tallest_extent(float ortho_size) {
    return {ortho_size * kDesignAspect, ortho_size * kDesignAspect / kNarrowestAspect};
}

// A view as drawn: its centre and half extents in world units.
struct ViewRect {
    double x = 0, y = 0, half_w = 0, half_h = 0;
};

// `view` widened by the least factor (never narrowed, its shape kept) that
// shows the box [min, max] whole, moved across the least way and up or down
// so that the box's lower edge is the view's, taken by `weight` of the way
// there (0: `view` as it is, 1: all of it). A camera's frame shows this way.
ViewRect framed_view(ViewRect view, Vec2 min, Vec2 max, float weight);

// True when the box [min, max] (x, y) overlaps what any screen from 4:3 to
// 21:9 shows of a camera at `camera` (x, y) with `ortho_size`.
bool in_outer_view(Vec2 camera, float ortho_size, Vec2 min, Vec2 max);

// The world box (x, y) that an object and its active children show on
// screen: every switched-on sprite whose drawn alpha is above 0, rotated
// and scaled as drawn. Empty when nothing of it shows.
Bounds shown_bounds(const GameObject& object);

// Millimetres one world unit measures on a 6-inch 20:9 phone held in
// landscape, for a camera of `ortho_size` (6.25 mm at size 5).
double phone_mm_per_unit(float ortho_size);
// The smallest size a child's finger can hit at the first try.
inline constexpr double kMinTouchMm = 15;

}  // namespace sc

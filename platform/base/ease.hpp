#pragma once
// Easing functions: plain float(float) maps of normalised time t in [0, 1],
// each its textbook (Penner) formula, exact at both ends. A name table serves
// the scene data and the named-argument tweens ("OutQuad", "easeOutQuad",
// "linear" ... looked up case-insensitively, with or without "ease").

#include <optional>
#include <string_view>

namespace sc {

using EaseFn = float (*)(float);

namespace ease {
float linear(float t);
float in_sine(float t);
float out_sine(float t);
float in_out_sine(float t);
float in_quad(float t);
float out_quad(float t);
float in_out_quad(float t);
float in_cubic(float t);
float out_cubic(float t);
float in_out_cubic(float t);
float in_quart(float t);
float out_quart(float t);
float in_out_quart(float t);
float in_quint(float t);
float out_quint(float t);
float in_out_quint(float t);
float in_expo(float t);
float out_expo(float t);
float in_out_expo(float t);
float in_circ(float t);
float out_circ(float t);
float in_out_circ(float t);
float in_back(float t);
float out_back(float t);
float in_out_back(float t);
float in_elastic(float t);
float out_elastic(float t);
float in_out_elastic(float t);
float in_bounce(float t);
float out_bounce(float t);
float in_out_bounce(float t);
}  // namespace ease

// How close to its end a tween's or a delay's time counts as there. Frame
// times do not add up exactly (25 frames of 1/50 s, as 32-bit floats, fall
// short of 0.5 s by a few billionths): without this a tween of whole frames
// would take one frame more than it should.
inline constexpr double kTweenTimeTolerance = 1e-6;

// nullptr-free lookup: nullopt for an unknown name.
std::optional<EaseFn> find_ease(std::string_view name);

}  // namespace sc

/*
 * Turns normalised time into eased progress, and written names into the functions that do so. The
 * public curves hand their formula to ends_exact, which answers the two ends itself and runs the
 * formula only in between. The in-out curves stretch time to twice its length and switch formula
 * at the midpoint, where both halves meet at 0.5. find_ease folds a name to a plain key and scans
 * a fixed table for it. Nothing here keeps state between calls.
 */
#include "platform/base/ease.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace sc {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;
constexpr float kBack = 1.70158f;
// About 2.595. The in-out form halves its output, and the larger factor makes up for that: in_back
// and in_out_back both dip to about -0.1 before rising.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// Every ease is exact at both ends, whatever its formula rounds to there.
template <class F>
float ends_exact(float t, F formula) {
    // Also clamps times outside the range, so 1.02 gives 1. Without this test in_expo would start
    // at 2^-10, about 0.001, and not at 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return formula(t);
}

// Four parabolas of equal steepness, joined where they touch 1. The first rises from 0 and reaches
// 1 at t = 1/2.75; the later ones are centred on their low points of 0.75, 0.9375 and 0.984375.
// For t = 0.5 the second applies: t becomes about -0.0455 and the result is 0.765625.
float bounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

namespace ease {

float linear(float t) { return ends_exact(t, [](float u) { return u; }); }

float in_sine(float t) { return ends_exact(t, [](float u) { return 1 - std::cos(u * kHalfPi); }); }
float out_sine(float t) { return ends_exact(t, [](float u) { return std::sin(u * kHalfPi); }); }
float in_out_sine(float t) { return ends_exact(t, [](float u) { return -0.5f * (std::cos(kPi * u) - 1); }); }

float in_quad(float t) { return ends_exact(t, [](float u) { return u * u; }); }
float out_quad(float t) { return ends_exact(t, [](float u) { return -u * (u - 2); }); }
float in_out_quad(float t) {
    return ends_exact(t, [](float u) {
        u *= 2;
        if (u < 1) return 0.5f * u * u;
        u -= 1;
        // The second half of the parabola, mirrored about the midpoint: t = 0.25 gives 0.125 and t
        // = 0.75 gives 0.875.
        return -0.5f * (u * (u - 2) - 1);
    });
}

float in_cubic(float t) { return ends_exact(t, [](float u) { return u * u * u; }); }
float out_cubic(float t) {
    return ends_exact(t, [](float u) {
        u -= 1;
        return u * u * u + 1;
    });
}
float in_out_cubic(float t) {
    return ends_exact(t, [](float u) {
        u *= 2;
        if (u < 1) return 0.5f * u * u * u;
        // Moves the second half to -1..0, where the cube climbs from -1 to 0. For t = 0.75, u is
        // -0.5 and the result is 0.9375.
        u -= 2;
        return 0.5f * (u * u * u + 2);
    });
}

float in_quart(float t) { return ends_exact(t, [](float u) { return u * u * u * u; }); }
float out_quart(float t) {
    return ends_exact(t, [](float u) {
        u -= 1;
        // An even power loses the sign of u, so the curve is negated here; the odd powers in
        // out_cubic and out_quint keep theirs.
        return -(u * u * u * u - 1);
    });
}
float in_out_quart(float t) {
    return ends_exact(t, [](float u) {
        u *= 2;
        if (u < 1) return 0.5f * u * u * u * u;
        u -= 2;
        return -0.5f * (u * u * u * u - 2);
    });
}

float in_quint(float t) { return ends_exact(t, [](float u) { return u * u * u * u * u; }); }
float out_quint(float t) {
    return ends_exact(t, [](float u) {
        u -= 1;
        return u * u * u * u * u + 1;
    });
}
float in_out_quint(float t) {
    return ends_exact(t, [](float u) {
        u *= 2;
        if (u < 1) return 0.5f * u * u * u * u * u;
        u -= 2;
        return 0.5f * (u * u * u * u * u + 2);
    });
}

float in_expo(float t) { return ends_exact(t, [](float u) { return std::pow(2.0f, 10 * (u - 1)); }); }
float out_expo(float t) { return ends_exact(t, [](float u) { return 1 - std::pow(2.0f, -10 * u); }); }
float in_out_expo(float t) {
    return ends_exact(t, [](float u) {
        u *= 2;
        if (u < 1) return 0.5f * std::pow(2.0f, 10 * (u - 1));
        u -= 1;
        return 0.5f * (2 - std::pow(2.0f, -10 * u));
    });
}

float in_circ(float t) { return ends_exact(t, [](float u) { return -(std::sqrt(1 - u * u) - 1); }); }
float out_circ(float t) {
    return ends_exact(t, [](float u) {
        u -= 1;
        return std::sqrt(1 - u * u);
    });
}
float in_out_circ(float t) {
    return ends_exact(t, [](float u) {
        u *= 2;
        if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
        // Keeps u within -1..0; without the shift 1 - u * u would be negative and its root not a
        // number.
        u -= 2;
        return 0.5f * (std::sqrt(1 - u * u) + 1);
    });
}

float in_back(float t) { return ends_exact(t, [](float u) { return u * u * ((kBack + 1) * u - kBack); }); }
float out_back(float t) {
    return ends_exact(t, [](float u) {
        u -= 1;
        return u * u * ((kBack + 1) * u + kBack) + 1;
    });
}
float in_out_back(float t) {
    return ends_exact(t, [](float u) {
        u *= 2;
        if (u < 1) return 0.5f * (u * u * ((kBackInOut + 1) * u - kBackInOut));
        u -= 2;
        return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
    });
}

// Amplitude 1, so the phase shift is a quarter period.
float in_elastic(float t) {
    return ends_exact(t, [](float u) {
        constexpr float p = kElasticPeriod, s = p / 4;
        u -= 1;
        return -(std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / p));
    });
}
float out_elastic(float t) {
    return ends_exact(t, [](float u) {
        constexpr float p = kElasticPeriod, s = p / 4;
        // The quarter-period shift makes the sine -1 at u = 0, so the curve sets out from 0. It
        // passes its target on the way: t = 0.15 gives about 1.35, so a moved object swings beyond
        // its end point before settling.
        return std::pow(2.0f, -10 * u) * std::sin((u - s) * (2 * kPi) / p) + 1;
    });
}
float in_out_elastic(float t) {
    return ends_exact(t, [](float u) {
        constexpr float p = kElasticInOutPeriod, s = p / 4;
        // Time now runs from -1 to 1, with the swing growing up to 0 and dying away after it.
        u = u * 2 - 1;
        if (u < 0) return -0.5f * (std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / p));
        return std::pow(2.0f, -10 * u) * std::sin((u - s) * (2 * kPi) / p) * 0.5f + 1;
    });
}

float in_bounce(float t) { return ends_exact(t, [](float u) { return 1 - bounce(1 - u); }); }
float out_bounce(float t) { return ends_exact(t, bounce); }
float in_out_bounce(float t) {
    return ends_exact(t, [](float u) {
        // The first half is in_bounce at half size, the second out_bounce: t = 0.25 gives (1 -
        // 0.765625) / 2, about 0.117.
        if (u < 0.5f) return (1 - bounce(1 - u * 2)) * 0.5f;
        return bounce(u * 2 - 1) * 0.5f + 0.5f;
    });
}

}  // namespace ease

namespace {

struct Named {
    const char* name;  // lower case, without "ease"
    EaseFn fn;
};

// The size must match the list: a spare entry would have a null name, which find_ease would then
// compare with the key.
constexpr std::array<Named, 31> kEases{{
    {"linear", &ease::linear},
    {"insine", &ease::in_sine},         {"outsine", &ease::out_sine},         {"inoutsine", &ease::in_out_sine},
    {"inquad", &ease::in_quad},         {"outquad", &ease::out_quad},         {"inoutquad", &ease::in_out_quad},
    {"incubic", &ease::in_cubic},       {"outcubic", &ease::out_cubic},       {"inoutcubic", &ease::in_out_cubic},
    {"inquart", &ease::in_quart},       {"outquart", &ease::out_quart},       {"inoutquart", &ease::in_out_quart},
    {"inquint", &ease::in_quint},       {"outquint", &ease::out_quint},       {"inoutquint", &ease::in_out_quint},
    {"inexpo", &ease::in_expo},         {"outexpo", &ease::out_expo},         {"inoutexpo", &ease::in_out_expo},
    {"incirc", &ease::in_circ},         {"outcirc", &ease::out_circ},         {"inoutcirc", &ease::in_out_circ},
    {"inback", &ease::in_back},         {"outback", &ease::out_back},         {"inoutback", &ease::in_out_back},
    {"inelastic", &ease::in_elastic},   {"outelastic", &ease::out_elastic},   {"inoutelastic", &ease::in_out_elastic},
    {"inbounce", &ease::in_bounce},     {"outbounce", &ease::out_bounce},     {"inoutbounce", &ease::in_out_bounce},
}};

}  // namespace

std::optional<EaseFn> find_ease(std::string_view name) {
    // "easeInOutSine", "InOutSine", "in_out_sine" all fold to "inoutsine".
    std::string key;
    key.reserve(name.size());
    for (char c : name)
        if (c != '_' && c != ' ') key += char(std::tolower(static_cast<unsigned char>(c)));
    // Done after separators are dropped, so "ease_in_quad" becomes "inquad". A bare "ease" is left
    // whole and matches nothing.
    if (key.size() > 4 && key.compare(0, 4, "ease") == 0) key.erase(0, 4);
    for (const auto& e : kEases)
        if (key == e.name) return e.fn;
    return std::nullopt;
}

}  // namespace sc

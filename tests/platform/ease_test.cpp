/*
 * Checks the easing functions and their lookup by name. One table pairs each listed curve with a
 * reference formula in double. One test compares the two at sample points inside the range, and
 * another asks the engine's function alone for exact values at 0 and 1, so a new row is picked up
 * by both. The name tests use their own lists and compare the function pointer that find_ease
 * gives, or expect an empty result.
 */
#include "platform/base/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sc {
namespace {

// Reference forms from easings.net, in double: written differently from the
// Penner forms of the engine, so that they check rather than repeat them.
constexpr double kPi = 3.14159265358979323846;
// With c3 = c1 + 1 the back curves meet their ends: in_back at 1 is c3 - c1 = 1, and out_back at 0
// is 1 - c3 + c1 = 0. For c2 the + 1 stands in the in-out formula itself.
constexpr double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;

// Four pieces of parabola share the steepness n1, which is d1 squared, so neighbours meet at
// height 1. At x = 2 / d1, for example, hop(1.5, 0.75) gives 0.5 * 0.5 + 0.75 = 1 and hop(2.25,
// 0.9375) gives 0.25 * 0.25 + 0.9375 = 1.
double ref_out_bounce(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    auto hop = [&](double centre, double floor) { return n1 * (x - centre / d1) * (x - centre / d1) + floor; };
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) return hop(1.5, 0.75);
    if (x < 2.5 / d1) return hop(2.25, 0.9375);
    return hop(2.625, 0.984375);
}

// ref is a plain function pointer, so a reference lambda must capture nothing; the constants it
// uses are constexpr at namespace scope.
struct EaseCase {
    const char* name;
    EaseFn fn;
    double (*ref)(double);
};

const std::vector<EaseCase> kCases = {
    {"linear", ease::linear, [](double x) { return x; }},
    {"in_sine", ease::in_sine, [](double x) { return 1 - std::cos(x * kPi / 2); }},
    {"out_sine", ease::out_sine, [](double x) { return std::sin(x * kPi / 2); }},
    {"in_out_sine", ease::in_out_sine, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
    {"in_quad", ease::in_quad, [](double x) { return x * x; }},
    {"out_quad", ease::out_quad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {"in_out_quad", ease::in_out_quad, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {"in_cubic", ease::in_cubic, [](double x) { return x * x * x; }},
    {"out_cubic", ease::out_cubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {"in_out_cubic", ease::in_out_cubic, [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {"in_quart", ease::in_quart, [](double x) { return std::pow(x, 4); }},
    {"out_quart", ease::out_quart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {"in_out_quart", ease::in_out_quart, [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {"in_quint", ease::in_quint, [](double x) { return std::pow(x, 5); }},
    {"out_quint", ease::out_quint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {"in_out_quint", ease::in_out_quint, [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {"in_expo", ease::in_expo, [](double x) { return std::pow(2, 10 * x - 10); }},
    {"out_expo", ease::out_expo, [](double x) { return 1 - std::pow(2, -10 * x); }},
    {"in_out_expo", ease::in_out_expo,
     [](double x) { return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2; }},
    {"in_circ", ease::in_circ, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {"out_circ", ease::out_circ, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
    {"in_out_circ", ease::in_out_circ,
     [](double x) {
         return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2 : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {"in_back", ease::in_back, [](double x) { return c3 * x * x * x - c1 * x * x; }},
    {"out_back", ease::out_back, [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
    {"in_out_back", ease::in_out_back,
     [](double x) {
         return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                        : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {"in_elastic", ease::in_elastic,
     [](double x) { return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * (2 * kPi / 3)); }},
    {"out_elastic", ease::out_elastic,
     [](double x) { return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * (2 * kPi / 3)) + 1; }},
    {"in_out_elastic", ease::in_out_elastic,
     [](double x) {
         // At x = 0.5 the sine's argument is -1.125 * c5 = -pi / 2, so the sine is -1 and both
         // halves give 0.5.
         const double c5 = 2 * kPi / 4.5;
         return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {"in_bounce", ease::in_bounce, [](double x) { return 1 - ref_out_bounce(1 - x); }},
    {"out_bounce", ease::out_bounce, ref_out_bounce},
    {"in_out_bounce", ease::in_out_bounce,
     [](double x) { return x < 0.5 ? (1 - ref_out_bounce(1 - 2 * x)) / 2 : (1 + ref_out_bounce(2 * x - 1)) / 2; }},
};

// The ends are left out because some references miss them: in_expo's gives pow(2, -10), about
// 0.001, at 0. The sample 0.5 falls on the switch between the halves of the in-out curves. The
// tolerance leaves room for float results against double ones.
TEST(Ease, MatchesItsFormulaAtSamplePoints) {
    for (const auto& c : kCases)
        for (float t : {0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f})
            EXPECT_NEAR(c.fn(t), c.ref(t), 2e-5) << c.name << " at " << t;
}

// There is no tolerance here: a curve that ends one rounding step away from 1 fails, and so would
// the plain exponential formula, which starts at about 0.001.
TEST(Ease, IsExactAtBothEnds) {
    for (const auto& c : kCases) {
        EXPECT_EQ(c.fn(0.0f), 0.0f) << c.name;
        EXPECT_EQ(c.fn(1.0f), 1.0f) << c.name;
    }
}

TEST(Ease, FindsNamesInAnyCaseWithOrWithoutEase) {
    struct Case {
        const char* name;
        EaseFn fn;
    };
    for (auto [name, fn] : std::vector<Case>{{"OutQuad", ease::out_quad},
                                             {"outquad", ease::out_quad},
                                             {"easeOutQuad", ease::out_quad},
                                             {"Linear", ease::linear},
                                             {"linear", ease::linear},
                                             {"easeInOutSine", ease::in_out_sine},
                                             {"easeOutSine", ease::out_sine},
                                             {"easeOutExpo", ease::out_expo},
                                             {"OutBounce", ease::out_bounce},
                                             {"InOutElastic", ease::in_out_elastic},
                                             {"in_out_back", ease::in_out_back}}) {
        auto found = find_ease(name);
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(*found, fn) << name;
    }
}

// "easeOutQuadratic" and "OutQuadX" begin with a known name, so a lookup that accepted a matching
// prefix would fail here; "ease" is the optional prefix with no curve after it.
TEST(Ease, UnknownNameIsNotFound) {
    for (const char* name : {"", "ease", "wobble", "easeOutQuadratic", "OutQuadX"})
        EXPECT_FALSE(find_ease(name).has_value()) << name;
}

}  // namespace
}  // namespace sc

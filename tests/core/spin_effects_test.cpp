// Rotation and LoopRotate: the two endless spins.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/loop_rotate.hpp"
#include "core/rotation.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

class SpinTest : public test::EngineTest {};

// Change of angle from a to b, taken the short way round.
float turned(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

struct SpinCase {
    const char* name;
    std::function<void(GameObject&)> add;
    float first_turn;         // degrees added at once when the spin starts
    float degrees_per_second; // signed
};

TEST_F(SpinTest, TurnsClockwiseAtItsSpeed) {
    const SpinCase cases[] = {
        {"Rotation", [](GameObject& o) { o.add_behaviour<Rotation>(); }, 5, -20},
        {"LoopRotate", [](GameObject& o) { o.add_behaviour<LoopRotate>(); }, 0, -45},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = engine.create_object(c.name);
        c.add(o);
        frames(1);
        EXPECT_NEAR(turned(0, o.euler().z), c.first_turn + c.degrees_per_second * test::kFrame, 0.05f);
        // Measured over many seconds so that a loop restart (LoopRotate) is
        // crossed too; a frame's worth of slack there is the library's business.
        for (int second = 0; second < 20; ++second) {
            float before = o.euler().z;
            frames(60);
            EXPECT_NEAR(turned(before, o.euler().z), c.degrees_per_second, 1.0f) << "second " << second;
        }
    }
}

}  // namespace
}  // namespace sc

#include "core/arrow_effects.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "support/engine_fixture.hpp"

namespace sc {
namespace {

constexpr float kTol = 2e-3f;


class ArrowEffectTest : public test::EngineTest {};

struct BobCase {
    const char* name;
    std::function<void(GameObject&)> add;
    Vec2 offset;
};

// Each bob reaches its target at 0.5 s, at z 0 whatever the start z, and is
// back at the start at 1 s. Left moves +x and right -x, by design.
TEST_F(ArrowEffectTest, EachDirectionBobsToItsTargetAtZeroZAndBack) {
    const BobCase cases[] = {
        {"down", [](GameObject& o) { o.add_behaviour<DownArrowEffect>(); }, {0, -0.2f}},
        {"up", [](GameObject& o) { o.add_behaviour<UpArrowEffect>(); }, {0, 0.2f}},
        {"left", [](GameObject& o) { o.add_behaviour<LeftArrowEffect>(); }, {0.2f, 0}},
        {"right", [](GameObject& o) { o.add_behaviour<RightArrowEffect>(); }, {-0.2f, 0}},
    };
    for (const BobCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& arrow = engine.create_object(c.name);
        const Vec3 start{1, 2, 5};
        arrow.set_position(start);
        c.add(arrow);
        frames(30);
        test::expect_near(arrow.position(), {1 + c.offset.x, 2 + c.offset.y, 0}, kTol);
        frames(30);
        test::expect_near(arrow.position(), start, kTol);
    }
}

// What a tool item does when it re-places "Arrow": stop the bob, drop the
// effect, move it, add a fresh one. The new bob runs from the new place.
TEST_F(ArrowEffectTest, ReplacedArrowBobsFromItsNewPlaceOnly) {
    GameObject& arrow = engine.create_object("Arrow");
    arrow.set_position({-3, 1, 0});
    arrow.add_behaviour<LeftArrowEffect>();
    frames(10);

    engine.arg_tweens().stop(arrow);
    arrow.destroy_behaviour<LeftArrowEffect>();
    arrow.set_position({4, 2, 0});
    arrow.add_behaviour<DownArrowEffect>();
    frames(1);  // starts, and its bob takes this frame's step
    EXPECT_EQ(engine.arg_tweens().count(arrow), 1u);
    frames(29);
    test::expect_near(arrow.position(), {4, 1.8f, 0}, kTol);
    frames(30);
    test::expect_near(arrow.position(), {4, 2, 0}, kTol);
}

TEST_F(ArrowEffectTest, RemovingTheEffectLeavesTheBobRunning) {
    GameObject& arrow = engine.create_object("Arrow");
    arrow.add_behaviour<DownArrowEffect>();
    frames(2);
    arrow.destroy_behaviour<DownArrowEffect>();
    frames(28);
    test::expect_near(arrow.position(), {0, -0.2f, 0}, kTol);
}

}  // namespace
}  // namespace sc

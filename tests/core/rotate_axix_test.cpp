#include "core/rotate_axix.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/engine_fixture.hpp"

namespace sc {
namespace {

class RotateAxixTest : public test::EngineTest {
protected:
    RotateAxixTest() : handle(engine.create_object("handle")) {
        GameObject& cam = engine.create_object("Main Camera");
        cam.set_tag("MainCamera");
        cam.add<Camera>();
        cam.set_position({0, 0, -10});
        handle.set_position(kCentre);
        handle.set_local_euler({0, 0, 30});
        Collider& c = handle.add<Collider>();
        c.size = {3, 3, 0};
        handle.add_behaviour<RotateAxix>();
        frames(1);
    }
    // Screen point of the pointer at `degrees` around the handle, 1 unit out.
    Vec2 around(float degrees) const {
        float r = degrees * kDegToRad;
        Vec3 s = engine.world_to_screen(kCentre + Vec3{std::cos(r), std::sin(r), 0});
        return {s.x, s.y};
    }
    static constexpr Vec3 kCentre{2, 1, 0};
    GameObject& handle;
};

TEST_F(RotateAxixTest, HoldingStillKeepsTheAngle) {
    engine.input().press(around(50));
    frames(1);
    EXPECT_TRUE(log.contains("123"));
    frames(20);
    EXPECT_NEAR(handle.euler().z, 30, 1e-3f);
}

// The grabbed point follows the pointer: a quarter turn of the pointer
// around the centre turns the handle by a quarter, from any start.
TEST_F(RotateAxixTest, PointTakenFollowsThePointerAround) {
    engine.input().press(around(10));
    frames(2);
    for (float a : {40.0f, 100.0f, 190.0f, -80.0f}) {
        engine.input().move(around(a));
        frames(1);
        float expected = 30 + (a - 10);
        float d = std::fmod(handle.euler().z - expected, 360.0f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        EXPECT_NEAR(d, 0, 1e-2f) << "pointer at " << a;
    }
    EXPECT_EQ(handle.euler().x, 0);
    EXPECT_EQ(handle.euler().y, 0);
    engine.input().release();
    frames(1);
    float after = handle.euler().z;
    engine.input().move(around(0));
    frames(3);
    EXPECT_EQ(handle.euler().z, after);
}

}  // namespace
}  // namespace sc

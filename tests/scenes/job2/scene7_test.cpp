// Scene 7 on its real scene data: the drive button's hold and release, the
// safety net, buttons that must not work yet, and the camera's stations.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.hpp"
#include "scenes/job2/scene7.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

constexpr float kWaitX = -10.98f;
constexpr float kPoint1X = -7;
constexpr float kDriveIn = 1.7f;  // from x -15.85 to the waiting place at 3 units a second

class Scene7Test : public test::SceneTest {
protected:
    Scene7Test() : SceneTest("scene7") {}
    float truck_x() { return obj("crain").position().x; }
    float wheel_angle() { return obj("tire1").local_euler().z; }
};

TEST_F(Scene7Test, ATapAnywhereDuringTheDriveInStopsTheTruckAndTheButtonDrivesOnFromThere) {
    // The drive button's sprite is off in the scene data until a trip starts.
    EXPECT_FALSE(obj("crain_btn").sprite().enabled);
    run({"wait 0.8"});
    EXPECT_TRUE(obj("crain_btn").sprite().enabled);
    EXPECT_TRUE(button_on("crain_btn"));
    ASSERT_GT(truck_x(), -15.85f);
    ASSERT_LT(truck_x(), kWaitX);
    run({"tap 0 4"});  // the sky
    const float stopped = truck_x();
    run({"wait 1"});
    EXPECT_EQ(truck_x(), stopped);
    EXPECT_TRUE(logged("tryed"));
    EXPECT_TRUE(playing("truck_standing"));
    EXPECT_FALSE(playing("truck_move"));

    // Holding the drive button takes the truck from where it stopped to point 1.
    run({"press crain_btn", "wait 0.5"});
    EXPECT_GT(truck_x(), stopped);
    EXPECT_TRUE(playing("truck_move"));
    run({"wait " + std::to_string((kPoint1X - stopped) / 3)});
    run({"release", "wait 0.1"});
    EXPECT_EQ(truck_x(), kPoint1X);
    EXPECT_TRUE(button_on("btn1"));
    expect_no_errors();
}

TEST_F(Scene7Test, ReleasingHalfwayStopsTruckAndWheelsAndPressingAgainGoesOnAtTheSameSpeed) {
    run({"wait " + std::to_string(kDriveIn), "press crain_btn", "wait 0.2"});
    const float a = truck_x();
    run({"wait 0.5"});
    EXPECT_NEAR(truck_x() - a, 1.5f, 1e-3f);  // 3 units a second
    EXPECT_NE(wheel_angle(), 0);
    run({"release"});
    const float stopped = truck_x();
    const float angle = wheel_angle();
    run({"wait 0.5"});
    EXPECT_EQ(truck_x(), stopped);
    EXPECT_EQ(wheel_angle(), angle);
    EXPECT_TRUE(playing("truck_standing"));
    EXPECT_FALSE(playing("truck_move"));
    EXPECT_FALSE(button_on("btn1"));

    run({"press crain_btn", "wait 0.2"});
    const float c = truck_x();
    run({"wait 0.3"});
    EXPECT_NEAR(truck_x() - c, 0.9f, 1e-3f);
    EXPECT_NE(wheel_angle(), angle);
    run({"wait 1.5", "release", "wait 0.1"});
    EXPECT_EQ(truck_x(), kPoint1X);  // the same point, exactly
    EXPECT_TRUE(button_on("btn1"));
    EXPECT_FALSE(button_on("crain_btn"));
    expect_no_errors();
}

TEST_F(Scene7Test, TheCraneButtonWaitsForTheArrivalAndTheDriveButtonIsOffFromThenOn) {
    // During the drive-in (the tap also stops the truck, as any tap would).
    run({"wait 0.5", "tap btn1", "wait 0.5"});
    EXPECT_EQ(obj("back_handle").animator().state_name(), "");
    EXPECT_FALSE(playing("crain_operatess"));
    // Halfway to the point, stopped: still nothing.
    run({"press crain_btn", "wait 1.5", "release", "tap btn1", "wait 0.5"});
    EXPECT_LT(truck_x(), kPoint1X);
    EXPECT_EQ(obj("back_handle").animator().state_name(), "");
    EXPECT_FALSE(button_on("btn1"));
    run({"press crain_btn", "wait 3", "release"});
    ASSERT_EQ(truck_x(), kPoint1X);

    // Arrived: the drive button does nothing until the next trip starts.
    run({"press crain_btn", "wait 0.5", "release", "wait 0.1"});
    EXPECT_EQ(truck_x(), kPoint1X);
    EXPECT_FALSE(playing("truck_move"));

    run({"tap btn1", "wait 1.5"});
    EXPECT_EQ(obj("back_handle").animator().state_name(), "crainoperation");
    EXPECT_EQ(alpha("part1"), 0);
    EXPECT_EQ(alpha("mud"), 1);
    EXPECT_EQ(alpha("part2"), 1);
    EXPECT_FALSE(button_on("btn1"));
    expect_no_errors();
}

TEST(Scene7CameraStation, TheTruckPicksTheStationAndExactly029AsksForNone) {
    struct Case {
        float truck_x;
        bool request;
        float station;
    };
    const Case cases[] = {
        {0.29f, false, 0},
        {std::nextafter(0.29f, 1.0f), true, 4.78f},
        {std::nextafter(0.29f, 0.0f), true, 0.5f},
        {-3.55f, true, -4.78f},
        {std::nextafter(-3.55f, 0.0f), true, 0.5f},
        {-15.85f, true, -4.78f},
        {12, true, 4.78f},
    };
    for (const Case& c : cases) {
        float station = 99;
        EXPECT_EQ(scene7::camera_station(c.truck_x, station), c.request) << c.truck_x;
        if (c.request) {
            EXPECT_EQ(station, c.station) << c.truck_x;
        }
    }
}

TEST_F(Scene7Test, NoCameraRequestWhileTheTruckStandsAtExactly029) {
    run({"wait 0.1"});
    GameObject& truck = obj("crain");
    GameObject& cam = *engine.main_camera();
    engine.arg_tweens().stop(truck);
    truck.set_position({0.29f, -0.31f, 0});
    engine.arg_tweens().stop(cam);
    run({"wait 0.5"});
    EXPECT_EQ(engine.arg_tweens().count(cam), 0u);
    EXPECT_EQ(cam.position().x, -4.78f);

    truck.set_position({-3.55f, -0.31f, 0});
    cam.set_position({0.5f, 0, -10});
    run({"wait 1.1"});
    EXPECT_EQ(cam.position().x, -4.78f);
    EXPECT_EQ(cam.position().z, -10);
}

}  // namespace
}  // namespace sc

// The plain draggable: the shared drag mechanism, and it stays where it is let go.

#include <gtest/gtest.h>

#include <sstream>
#include <type_traits>

#include "app/automation.hpp"
#include "decor/drag.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

// Checked at compile time, so a Drag with a mechanism of its own would not build.
static_assert(std::is_base_of_v<Draggable, Drag>, "Drag shares the draggable items' mechanism");

class DragTest : public test::EngineTest {};

TEST_F(DragTest, FollowsAtItsOffsetInThePlaneAndStaysWhereLetGo) {
    ASSERT_TRUE(load_fixture("drag", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}},
        {"name": "toy", "position": [1, 1, 2], "collider": {"kind": "2d", "size": [2, 2, 0]}, "behaviours": [{"class": "Drag"}]},
        {"name": "click", "audio": {"clip": "click"}}]})"));
    std::ostringstream out, err;
    Automation driver(engine, out, err);
    frames(1);
    auto* drag = engine.find("toy")->get_behaviour<Drag>();
    int downs = 0, moves = 0, ups = 0;
    // The handlers capture this test's local counters by reference, so no drag event may fire
    // after the test body ends.
    drag->ActionDownEvent.add([&] { ++downs; });
    drag->ActionMoveEvent.add([&] { ++moves; });
    drag->ActionUpEvent.add([&] { ++ups; });
    // Hidden beforehand, so finding the cursor visible at the end shows that the drag brought it
    // back.
    engine.input().cursor_visible = false;

    // The toy covers 0 to 2 on both axes, so this press hits it off centre and fixes an offset of
    // (-0.5, 0.5).
    ASSERT_TRUE(driver.command("press 1.5 0.5"));
    EXPECT_TRUE(engine.find("click")->audio().playing);
    ASSERT_TRUE(driver.command("move -3 2 0.3"));
    // The pointer at (-3, 2) plus that offset gives (-3.5, 2.5), and z goes from 2 to 0.
    EXPECT_EQ(engine.find("toy")->position(), Vec3(-3.5f, 2.5f, 0));
    ASSERT_TRUE(driver.command("release"));
    ASSERT_TRUE(driver.command("wait 0.5"));
    EXPECT_EQ(engine.find("toy")->position(), Vec3(-3.5f, 2.5f, 0));
    EXPECT_TRUE(engine.input().cursor_visible);
    EXPECT_EQ(downs, 1);
    // The move is spread over 0.3 s of frames, so only a lower bound is checked, while press and
    // release must each report exactly once.
    EXPECT_GT(moves, 1);
    EXPECT_EQ(ups, 1);
}

}  // namespace
}  // namespace sc

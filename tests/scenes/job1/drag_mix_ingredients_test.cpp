// The mixing ingredient: dropped where it is let go, locked once it lies in
// the drop box (bounds exclusive), its sprites 50 places lower.

#include "scenes/job1/drag_mix_ingredients.hpp"

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace sc {
namespace {

// Exercises the ingredient both through simulated input and by calling doBasicCollison directly
// after setting a position. That call is more than a test: on success it hides the arrow, removes
// the collider and lowers the sprites, and the behaviour is gone a frame later. The nested
// children cover a grandchild, an inactive child and one without a sprite.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}},
  {"name": "Arrow", "sprite": {}},
  {"name": "sand", "position": [-3, -2, 0], "sprite": {"order": 70}, "collider": {"size": [1, 1]},
   "behaviours": [{"class": "DragMixIngredients"}],
   "children": [{"name": "grain", "sprite": {"order": 71}, "children": [{"name": "dust", "sprite": {"order": 72}}]},
                {"name": "hidden", "active": false, "sprite": {"order": 73}},
                {"name": "bare"}]}
]})";

class DragMixIngredientsTest : public test::EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(load_fixture("mix", kScene)) << engine.last_load_error();
        frames(1);
    }
    GameObject& obj(const char* n) { return *engine.find(n); }
    // Valid only until the frame after a successful drop, when the behaviour no longer exists and
    // the dereference would be of null.
    DragMixIngredients& mix() { return *obj("sand").get_behaviour<DragMixIngredients>(); }
    Vec2 screen(Vec3 w) {
        Vec3 s = engine.world_to_screen(w);
        return {s.x, s.y};
    }
};

TEST_F(DragMixIngredientsTest, StaysWhereItIsLetGo) {
    // Hidden beforehand so that the last check proves the drag made the cursor visible again.
    engine.input().cursor_visible = false;
    // Grabs the item 0.2 right of and 0.1 below its centre at (-3, -2). The offset is kept, so
    // moving to (0.2, 0.9) puts the centre at (0, 1), outside the drop box.
    engine.input().press(screen({-2.8f, -2.1f, 0}));
    frames(1);
    engine.input().move(screen({0.2f, 0.9f, 0}));
    frames(1);
    engine.input().release();
    frames(1);
    Vec3 p = obj("sand").position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 1, 1e-3f);
    EXPECT_EQ(p.z, 0);
    EXPECT_TRUE(engine.input().cursor_visible);
}

TEST_F(DragMixIngredientsTest, DropBoxBoundsAreExclusive) {
    struct Case { float x, y; bool inside; };
    // The first four rows each sit exactly on one edge, x 1.16 or 2.31 and y 0.67 or 2.55, with
    // the other coordinate inside. The fifth is 0.01 inside both lower edges.
    const Case cases[] = {
        {1.16f, 1.5f, false}, {2.31f, 1.5f, false}, {1.5f, 0.67f, false}, {1.5f, 2.55f, false},
        {1.17f, 0.68f, true}, {2.3f, 2.54f, true}, {0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        obj("sand").set_position({c.x, c.y, 0});
        EXPECT_EQ(mix().doBasicCollison(), c.inside);
        if (c.inside) break;  // the first success locks it
        // A miss must leave no trace: the order is unchanged and the collider still allows a
        // pick-up.
        EXPECT_EQ(obj("sand").sprite().order, 70);
        EXPECT_NE(obj("sand").get<Collider>(), nullptr);
    }
}

TEST_F(DragMixIngredientsTest, DropLocksTheItemAndLowersItsActiveSprites) {
    obj("sand").set_position({2, 2, 0});
    ASSERT_TRUE(mix().doBasicCollison());
    EXPECT_EQ(obj("Arrow").sprite().color, kHidden);
    EXPECT_EQ(obj("sand").get<Collider>(), nullptr);
    // Each active sprite drops by 50 whatever its depth: 70 to 20, 71 to 21 and the grandchild's
    // 72 to 22, which keeps their order among themselves.
    EXPECT_EQ(obj("sand").sprite().order, 20);
    EXPECT_EQ(obj("grain").sprite().order, 21);
    EXPECT_EQ(obj("dust").sprite().order, 22);
    EXPECT_EQ(obj("hidden").sprite().order, 73);  // not in the active hierarchy
    frames(1);
    EXPECT_EQ(obj("sand").get_behaviour<DragMixIngredients>(), nullptr);

    engine.input().press(screen({2, 2, 0}));  // nothing left to pick up
    frames(1);
    engine.input().move(screen({-3, -3, 0}));
    frames(1);
    EXPECT_EQ(obj("sand").position(), (Vec3{2, 2, 0}));
}

}  // namespace
}  // namespace sc

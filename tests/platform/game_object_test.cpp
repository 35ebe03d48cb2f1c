// What a scene object offers its behaviours beyond the transform: moving in
// its own space, the bounds of its sprite, the particle systems of a
// hierarchy and the shared material its sprite names.

#include <cmath>
#include <string>

#include "platform/engine/engine.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

using test::EngineTest;

class Objects : public EngineTest {};

// Quarter turns leave rounding errors, so each axis is compared within 1e-5. A failure is reported
// at these lines, not at the caller's.
void expect_near(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(Objects, TranslateMovesAlongTheObjectsOwnAxesOrTheWorlds) {
    GameObject& parent = engine.create_object("parent");
    parent.set_local_euler({0, 0, 90});
    parent.set_local_scale({2, 2, 1});
    GameObject& o = engine.create_object("o", &parent);
    o.set_local_euler({0, 0, 90});  // 180 degrees in the world
    o.set_position({1, 1, 0});
    // The object is turned 90 degrees inside a parent turned 90, so -3 along its own x is +3 along
    // the world's: 1 + 3 = 4. Were the parent's scale of 2 counted, it would end at 7.
    o.translate({-3, 0, 0});
    expect_near(o.position(), {4, 1, 0});  // its left is the world's right; scale plays no part
    o.translate({0, 2, 0}, Space::World);
    expect_near(o.position(), {4, 3, 0});
}

TEST_F(Objects, SpriteBoundsFollowSizeScaleTurnAndClipAndAreEmptyWhenNothingIsDrawn) {
    GameObject& parent = engine.create_object("parent");
    parent.set_position({2, 1, 0});
    parent.set_local_scale({2, 1, 1});
    GameObject& o = engine.create_object("brush", &parent);
    o.set_local_position({0, 0, 0.5f});
    Sprite& s = o.add<Sprite>();
    // The parent's scale makes the 1 by 3 sprite 2 by 3, centred on (2, 1): x runs from 2 - 1 to 2
    // + 1, y from 1 - 1.5 to 1 + 1.5.
    s.size = {1, 3};
    Bounds b = o.sprite_bounds();
    ASSERT_FALSE(b.empty);
    expect_near(b.min, {1, -0.5f, 0.5f});
    expect_near(b.max, {3, 2.5f, 0.5f});
    EXPECT_TRUE(b.contains({3, 2.5f, 0.5f})) << "edges included";
    EXPECT_FALSE(b.contains({2, 1, 0})) << "a box of no depth holds only its own z";
    EXPECT_TRUE(b.contains_xy(2, 1));

    o.set_local_euler({0, 0, 90});
    // The scales are multiplied axis by axis before the turn is applied. Turning the 1 by 3 sprite
    // first and then doubling x would give 6 by 1 instead.
    b = o.sprite_bounds();
    expect_near(b.min, {0.5f, 0, 0.5f});  // 2 by 3 turned a quarter: 3 wide, 2 high
    expect_near(b.max, {3.5f, 2, 0.5f});
    o.set_local_euler({0, 0, 0});

    s.clipped = true;
    s.clip = {0, 0, 0.5f, 1};  // the left half
    b = o.sprite_bounds();
    EXPECT_NEAR(b.min.x, 1, 1e-5f);
    EXPECT_NEAR(b.max.x, 2, 1e-5f);
    s.clipped = false;

    // Each case is undone before the next, so that every empty result has one cause: the sprite
    // off, an inactive parent, no sprite at all.
    s.enabled = false;
    EXPECT_TRUE(o.sprite_bounds().empty);
    s.enabled = true;
    parent.set_active(false);
    EXPECT_TRUE(o.sprite_bounds().empty);
    parent.set_active(true);
    EXPECT_TRUE(engine.create_object("bare").sprite_bounds().empty);
}

TEST_F(Objects, ASpriteComponentMayStartDisabledInSceneData) {
    ASSERT_TRUE(load_fixture("sprites", R"({"objects": [
        {"name": "crain_btn", "sprite": {"enabled": false, "size": [2, 2]}},
        {"name": "shown", "sprite": {}}]})"))
        << engine.last_load_error();
    EXPECT_FALSE(engine.find("crain_btn")->sprite().enabled);
    EXPECT_TRUE(engine.find("crain_btn")->sprite_bounds().empty);
    EXPECT_TRUE(engine.find("shown")->sprite().enabled);
    // The switch must be a JSON boolean; a 1 fails the load instead of counting as true.
    EXPECT_FALSE(load_fixture("typo", R"({"objects": [{"name": "a", "sprite": {"enabled": 1}}]})"));
}

TEST_F(Objects, ParticlesOfAWholeHierarchyPlayAndStopTogether) {
    GameObject& root = engine.create_object("collision");
    GameObject& child = engine.create_object("sparks", &root);
    GameObject& grandchild = engine.create_object("dust", &child);
    child.add<ParticleSystem>().duration = 0.2f;
    grandchild.add<ParticleSystem>().duration = 1.0f;
    grandchild.set_active(false);
    EXPECT_FALSE(root.particles_playing());
    root.play_particles();
    EXPECT_TRUE(child.particles().playing);
    EXPECT_TRUE(grandchild.particles().playing) << "inactive ones are played too";
    EXPECT_TRUE(root.particles_playing());
    grandchild.set_active(true);
    // 1.5 seconds outlast both durations, yet only the 0.2 second system must have ended: playing
    // may go on past the duration.
    seconds(1.5f);
    EXPECT_FALSE(child.particles().playing);
    EXPECT_TRUE(root.particles_playing()) << "while any of them still plays";
    root.stop_particles();
    EXPECT_FALSE(root.particles_playing());

    GameObject& none = engine.create_object("none");
    engine.create_object("kid", &none);
    // With no particle system anywhere in the hierarchy, playing is an error while asking is just
    // false.
    EXPECT_THROW(none.play_particles(), ScriptError);
    EXPECT_FALSE(none.particles_playing());
}

TEST_F(Objects, ASharedMaterialsOffsetIsSeenByEverySpriteNamingIt) {
    GameObject& a = engine.create_object("a");
    GameObject& b = engine.create_object("b");
    a.add<Sprite>().material = "sky";
    b.add<Sprite>().material = "sky";
    // The call hands out the material stored under the name, so a write through one object reaches
    // the others.
    a.shared_material().texture_offset = {0.25f, 0};
    EXPECT_EQ(b.shared_material().texture_offset, (Vec2{0.25f, 0}));
    EXPECT_EQ(engine.material("sky").texture_offset, (Vec2{0.25f, 0}));
    GameObject& plain = engine.create_object("plain");
    plain.add<Sprite>();
    // A sprite that names no material throws just as an object without a sprite does.
    EXPECT_THROW(plain.shared_material(), ScriptError);
    EXPECT_THROW(engine.create_object("bare").shared_material(), ScriptError);
}

}  // namespace
}  // namespace sc

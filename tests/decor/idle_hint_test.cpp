// The pointer shown to a child who has stopped touching while something is
// offered: what it points at, when it shows, where it glides, and that any
// touch hides it.

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.hpp"
#include "decor/idle_hint.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

class IdleHintTest : public test::EngineTest {
protected:
    // Buttons "a" and "b" offered side by side, "c" out of view; the hint arrow over "b".
    void load(const std::string& hint_fields = "") {
        ASSERT_TRUE(load_fixture("hint", R"({"objects": [
            {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}},
            {"name": "hint", "sprite": {"size": [1.5, 1.5], "order": 250}, "behaviours": [{"class": "IdleHint")" +
                                             hint_fields + R"(}]},
            {"name": "a", "position": [-4, 0, 0], "sprite": {}, "collider": {"kind": "3d", "size": [2.4, 2.4, 0.2]}, "behaviours": [{"class": "SpriteButton"}]},
            {"name": "b", "position": [4, 0, 0], "sprite": {}, "collider": {"kind": "3d", "size": [2.4, 2.4, 0.2]}, "behaviours": [{"class": "SpriteButton"}]},
            {"name": "c", "position": [40, 0, 0], "sprite": {}, "collider": {"kind": "3d", "size": [2.4, 2.4, 0.2]}, "behaviours": [{"class": "SpriteButton"}]},
            {"name": "Arrow", "position": [4, 1.2, 0], "sprite": {"size": [0.9, 1.2]}}]})"))
            << engine.last_load_error();
        hint = engine.find("hint")->get_behaviour<IdleHint>();
    }
    IdleHint* hint = nullptr;
};

TEST_F(IdleHintTest, ShowsAfterTheIdleSecondsOverWhatTheArrowShowsAndAnyTouchHidesIt) {
    load(R"(, "idleSeconds": 2)");
    seconds(1.9f);
    EXPECT_FALSE(hint->showing());
    seconds(0.2f);
    ASSERT_TRUE(hint->showing());
    EXPECT_EQ(hint->target()->name(), "b");
    EXPECT_FALSE(hint->destination());   // a button goes nowhere
    test::expect_near(engine.find("hint")->position(), {4, 0, 0});
    // A touch anywhere, even where nothing answers, hides it at once and starts the count again.
    Vec3 s = engine.world_to_screen({0, 4, 0});
    engine.input().press({s.x, s.y});
    frames(1);
    EXPECT_FALSE(hint->showing());
    engine.input().release();
    seconds(1.5f);
    EXPECT_FALSE(hint->showing());
    seconds(0.6f);
    EXPECT_TRUE(hint->showing());
}

TEST_F(IdleHintTest, WithoutTheArrowItShowsTheFirstOfferedInViewAndNeverASkippedOne) {
    load(R"(, "idleSeconds": 1, "skip": ["a"])");
    engine.find("Arrow")->sprite().color = kHidden;
    seconds(1.1f);
    EXPECT_EQ(hint->target()->name(), "b");
    // Nothing offered: hidden, and the count waits for an offer.
    engine.find("b")->find_behaviour("SpriteButton")->set_enabled(false);
    frames(1);
    EXPECT_FALSE(hint->showing());
    seconds(0.5f);
    engine.find("b")->find_behaviour("SpriteButton")->set_enabled(true);
    seconds(0.8f);
    EXPECT_FALSE(hint->showing());
    seconds(0.3f);
    EXPECT_TRUE(hint->showing());
}

// In a real scene: the first piece of the fittings scene, idle, is shown and
// the pointer glides to its place.
class IdleHintScene : public test::SceneTest {
protected:
    IdleHintScene() : SceneTest("scene6") {}
};

TEST_F(IdleHintScene, AnIdleChildIsShownThePieceAndWhereItGoes) {
    IdleHint* hint = obj("hint").get_behaviour<IdleHint>();
    ASSERT_NE(hint, nullptr);
    // The scene opens on its own for a few seconds; the first piece is then offered.
    int waited = 0;
    while (!hint->target() && waited++ < 600) frames(1);
    ASSERT_NE(hint->target(), nullptr);
    EXPECT_FALSE(hint->showing());
    seconds(4.2f);
    ASSERT_TRUE(hint->showing());
    const std::string piece = hint->target()->name();
    ASSERT_TRUE(hint->destination());
    Vec3 place = obj(piece + "a").position();
    test::expect_near(*hint->destination(), {place.x, place.y, 0}, 0.3f);
    // It glides to the place within a cycle.
    float nearest = 1e9f;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        Vec3 at = obj("hint").position();
        nearest = std::min(nearest, std::hypot(at.x - place.x, at.y - place.y));
    }
    EXPECT_LT(nearest, 0.3f);
    run({"press 0 -4", "release"});
    EXPECT_FALSE(hint->showing());
    expect_no_errors();
}

}  // namespace
}  // namespace sc

// The faint places drawn before a piece is lifted: copies beside the story's
// silhouettes, in the fixtures and in every scene with pieces to set.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/scene_run.hpp"

namespace sc {
namespace {

// Checks the copies from two sides. The fixture tests load small JSON scenes, then compare a copy
// with its place field by field or look at how bad data is reported. The scene test builds its own
// run of each real scene and finds the places by their names alone. Both look a copy up as the
// place's name plus "_plan".
class BlueprintTest : public test::EngineTest {};

TEST_F(BlueprintTest, DrawsAFaintCopyBesideEachPlaceUnderTheSameParentAndLeavesThePlaceAlone) {
    ASSERT_TRUE(load_fixture("bp", R"({"objects": [
        {"name": "plan", "behaviours": [{"class": "Blueprint", "places": ["rod1a"], "color": [0, 0, 1, 0.25]}]},
        {"name": "loader", "position": [3, 1, 0], "children": [
            {"name": "rod1a", "position": [0.5, 0.2, 0], "rotation": [0, 0, 10], "scale": [0.3, 0.5, 1],
             "sprite": {"image": "iron_rod", "size": [6, 0.6], "order": 12, "color": [0, 0, 0, 0]}}]}]})"))
        << engine.last_load_error();
    frames(1);
    GameObject* copy = engine.find("rod1a_plan");
    ASSERT_NE(copy, nullptr);
    GameObject& place = *engine.find("rod1a");
    EXPECT_EQ(copy->parent(), engine.find("loader"));
    EXPECT_EQ(copy->local_position(), place.local_position());
    EXPECT_EQ(copy->local_euler(), place.local_euler());
    EXPECT_EQ(copy->local_scale(), place.local_scale());
    EXPECT_EQ(copy->sprite().image, "iron_rod");
    // One below the place's 12, so the copy draws just behind it.
    EXPECT_EQ(copy->sprite().order, 11);
    EXPECT_EQ(copy->sprite().color, (Color{0, 0, 1, 0.25f}));
    EXPECT_EQ(place.sprite().color, (Color{0, 0, 0, 0}));
    EXPECT_EQ(place.sprite().order, 12);
    // It goes where the parent goes.
    engine.find("loader")->set_position({-20, 1, 0});
    // Moving the parent from x 3 to -20 takes the place from 3.5 to -19.5, and the copy must land
    // there too.
    test::expect_near(copy->position(), place.position());
}

TEST_F(BlueprintTest, APlaceTheSceneLacksIsAnErrorNamingIt) {
    // An unknown name still lets the scene load and shows up only in the log, while leaving out
    // "places" altogether fails the load.
    ASSERT_TRUE(load_fixture("bp", R"({"objects": [{"name": "plan", "behaviours": [{"class": "Blueprint", "places": ["nowhere"]}]}]})"));
    bool named = false;
    for (const std::string& l : log.lines()) named |= l.find("nowhere") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_FALSE(load_fixture("bp2", R"({"objects": [{"name": "plan", "behaviours": [{"class": "Blueprint"}]}]})"));
}

// Every piece's place ("rod1" goes to "rod1a") shows faintly at rest in
// the scenes where pieces are set.
TEST(BlueprintScenes, EveryPlaceShowsBeforeItsPieceIsLifted) {
    for (const char* scene : {"scene2", "scene3", "scene6", "scene8"}) {
        SCOPED_TRACE(scene);
        test::SceneRun run(scene);
        run.frames(1);
        Engine& engine = *run.engine;
        int places = 0;
        for (const auto& o : engine.objects()) {
            const std::string& n = o->name();
            // "rod1a" passes: an "a" after a digit. "rod1a_plan" ends in "n", so copies aren't
            // taken for places. The length check keeps size() - 2 from wrapping round.
            if (n.size() < 2 || n.back() != 'a' || !std::isdigit(static_cast<unsigned char>(n[n.size() - 2]))) continue;
            // Without a piece of the same name less the "a", it isn't a place.
            if (!engine.find(n.substr(0, n.size() - 1))) continue;
            ++places;
            const GameObject* copy = engine.find(n + "_plan");
            ASSERT_NE(copy, nullptr) << n;
            EXPECT_GT(copy->sprite().color.a, 0) << n;
            EXPECT_EQ(copy->sprite().image, o->sprite().image) << n;
        }
        // Without this, a scene where no name matched would pass with nothing checked.
        EXPECT_GT(places, 0);
    }
}

}  // namespace
}  // namespace sc

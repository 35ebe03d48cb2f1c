// Scene 5 on its real scene data, driven through the automation driver: the
// colour chooser (any pot can be confirmed, the last choice wins), what the
// confirmation paints, taps on the brush that must not count, and the
// strokes a wall part needs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "platform/engine/ui_sounds.hpp"
#include "scenes/job1/scene5.hpp"
#include "scenes/job1/scene5_items.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

class Scene5Test : public test::SceneTest {
protected:
    Scene5Test() : SceneTest("scene5") {}

    scene5& script() { return *obj("scene5").get_behaviour<scene5>(); }
    Color palette(int i) { return GameManager::Instance().clr[size_t(i)]; }
    int stored_colour() { return settings.get(kBuildingColor); }
    // Confirms `pot` and waits for the first wall's camera stop; the brush is armed.
    void choose_and_confirm(const std::string& pot) { run({"wait 0.1", "tap " + pot, "tap cont", "wait 1.1"}); }
    // The brush tapped, its dip over: the tool can be carried over "p1".
    void start_first_pass() { run({"tap brush", "wait 0.6"}); }
};

TEST_F(Scene5Test, TheLastPotChosenIsStoredAndPreviewed) {
    struct Case {
        std::vector<std::string> pots;
        int stored;
    };
    const Case cases[] = {
        {{"paint3", "paint1"}, 1},
        {{"paint1", "paint3"}, 3},
        {{"paint2", "paint4", "paint2"}, 2},
        {{"paint4"}, 4},
    };
    for (const Case& c : cases) {
        SetUp();
        run({"wait 0.1"});
        for (const std::string& pot : c.pots) run({"tap " + pot});
        EXPECT_EQ(stored_colour(), c.stored) << c.pots.back();
        EXPECT_EQ(obj("resort").sprite().color, palette(c.stored));
        EXPECT_EQ(GameManager::Instance().building_color, palette(c.stored));
        EXPECT_TRUE(script().star) << "the chooser stays open until confirmed";
    }
}

TEST_F(Scene5Test, EveryPotOffersTheConfirmButton) {
    run({"wait 0.1", "tap cont"});
    EXPECT_TRUE(script().star) << "nothing chosen yet: the confirm button is off";
    EXPECT_FALSE(obj("cont").collider().enabled);

    run({"tap paint3"});
    EXPECT_TRUE(obj("cont").collider().enabled);
    EXPECT_EQ(obj("cont").sprite().color, kShown);
    run({"tap cont"});
    EXPECT_FALSE(script().star);
    EXPECT_FALSE(obj("bg1").active_self());
    EXPECT_TRUE(logged("camera count:0"));
    EXPECT_EQ(stored_colour(), 3);
}

TEST_F(Scene5Test, ConfirmingColoursTheBrushAndLeavesTheWallsToPaint) {
    choose_and_confirm("paint2");
    const Color c = palette(2);
    for (const char* paint : {"brush-paint", "brush-paint1"}) EXPECT_EQ(obj(paint).sprite().color, c) << paint;
    for (const char* part : {"p1", "p2", "p3", "p4"}) {
        EXPECT_EQ(obj(part).sprite().color, (Color{c.r, c.g, c.b, 0})) << part;
        EXPECT_FALSE(obj(part).collider().enabled) << part;
    }
    // Pots pressed after the confirmation change nothing.
    run({"tap -0.3 -2.8"});
    EXPECT_EQ(stored_colour(), 2);
    expect_no_errors();
}

TEST_F(Scene5Test, TheScenePutsBackThePaletteAndShowsItOnThePots) {
    GameManager::Instance().clr[3] = {0, 0, 0, 0};
    ASSERT_TRUE(engine.load_scene_now("scene5"));
    run({"wait 0.1"});
    EXPECT_EQ(palette(3), (Color{0.3019608f, 0.69411767f, 0.49019608f, 1}));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(obj("paint" + std::to_string(i)).child(0)->sprite().color, palette(i));
    EXPECT_EQ(palette(0), palette(1));
}

// A press the scene takes is answered by the click, never also by the
// engine's "not yet" for a press nothing takes.
TEST_F(Scene5Test, EveryPressTheSceneTakesIsAnsweredWithAClick) {
    run({"wait 0.1"});
    struct Case {
        std::string line;
        unsigned clicks;
    };
    const std::string first_wall = "paint the first wall";
    const Case cases[] = {
        {"tap paint2", 1},
        {"tap paint4", 1},
        {"tap cont", 1},
        {"tap brush", 0},   // the camera still moves: not armed
        {"wait 1", 0},
        {"tap brush", 1},
        {"wait 0.6", 0},
        {first_wall, 16},   // the tool clicks as it is picked up, each stroke
        {"wait 2.1", 0},    // the tool has moved on, the camera too
        {"tap brush", 1},   // the brush the tool carries, armed again
    };
    for (const Case& c : cases) {
        const unsigned before = obj("click").audio().plays;
        const uint64_t answers = engine.ui_sounds().last_number();
        if (c.line == first_wall)
            for (int i = 0; i < 16; ++i) run({"carry inst brush p1 0.2"});
        else
            run({c.line});
        EXPECT_EQ(obj("click").audio().plays - before, c.clicks) << c.line;
        for (const UiSounds::Request& r : engine.ui_sounds().recent())
            EXPECT_FALSE(r.number > answers && r.clip == kNotYetSound) << c.line << ": not also \"not yet\"";
    }
    EXPECT_TRUE(logged("step4 calls::1"));
}

TEST_F(Scene5Test, BrushTapsCountOnlyOnTheArmedBrush) {
    run({"wait 0.1", "tap paint4", "tap cont"});
    // During the camera move the brush ignores a tap.
    run({"wait 0.5", "tap brush", "wait 0.7"});
    EXPECT_EQ(obj("inst").get_behaviour<drag5>(), nullptr);
    EXPECT_TRUE(script().star1);
    // Armed, a tap beside it does nothing, one on it starts the pass.
    run({"tap 0 0", "wait 0.6"});
    EXPECT_TRUE(script().star1);
    run({"tap brush"});
    EXPECT_FALSE(script().star1);
    EXPECT_FALSE(obj("brush").collider().enabled);
    run({"wait 0.6"});
    EXPECT_NE(obj("inst").get_behaviour<drag5>(), nullptr);
    EXPECT_EQ(GameManager::Instance().count, 1);
    EXPECT_TRUE(obj("p1").collider().enabled);
    EXPECT_FALSE(obj("p2").collider().enabled);
    // The dip is over: the brush is back in its place with its animator off.
    EXPECT_EQ(obj("brush").local_position(), Vec3(0, -1.35f, 0));
    EXPECT_FALSE(obj("brush").animator().enabled);
    expect_no_errors();
}

TEST_F(Scene5Test, SixteenStrokesFinishAWallPartFifteenWithSpray) {
    choose_and_confirm("paint3");
    start_first_pass();
    const unsigned sprays = obj("spray").audio().plays;
    for (int i = 0; i < 15; ++i) run({"carry inst brush p1 0.2"});
    EXPECT_EQ(obj("spray").audio().plays - sprays, 15u);
    EXPECT_FLOAT_EQ(alpha("p1"), 1.05f);
    EXPECT_FALSE(logged("step4 calls::1"));
    EXPECT_EQ(obj("p1").sprite().color.g, palette(3).g);

    run({"carry inst brush p1 0.2"});
    EXPECT_EQ(obj("spray").audio().plays - sprays, 15u) << "the finishing stroke plays the cue instead";
    EXPECT_TRUE(logged("step4 calls::1"));
    EXPECT_EQ(obj("inst").get_behaviour<drag5>(), nullptr);
    EXPECT_FALSE(obj("p1").collider().enabled);
    EXPECT_EQ(alpha("Arrow"), 0);
    expect_no_errors();
}

TEST_F(Scene5Test, AToolLetGoBeforeTheWallIsDoneGoesBackToItsStation) {
    choose_and_confirm("paint1");
    start_first_pass();
    const Vec3 station = obj("inst").position();
    run({"carry inst brush p1 0.2", "carry inst brush p1 0.2"});
    EXPECT_EQ(obj("inst").position(), station);
    EXPECT_FLOAT_EQ(alpha("p1"), 0.14f);
    EXPECT_EQ(alpha("Arrow"), 0);
    EXPECT_EQ(obj("brush").sprite().order, 32);
}

}  // namespace
}  // namespace sc

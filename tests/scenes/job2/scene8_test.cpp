// Scene 8 on its real scene data: where the pieces drop in, the grip's
// second tap, the sprayer turns' debug lines and the layer and pass counts.

#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "platform/engine/engine.hpp"
#include "scenes/job2/scene8.hpp"
#include "scenes/job2/scene8_items.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

class Scene8Test : public test::SceneTest {
protected:
    Scene8Test() : SceneTest("scene8") {}
    scene8& script() { return *obj("scene8").get_behaviour<scene8>(); }
    GameManager& gm() { return GameManager::Instance(); }
};

// Pieces 1 to 4 are counted 1 to 4 in the first phase, and pieces 5 to 22 start again at 1 in the
// last, so piece 8 is k 4, 16 is k 12 and 22 is k 18. Pieces 17 to 22 drop in at the right without
// asking for a pan first.
TEST(Scene8Stations, Pieces4And8And12And16To22DropInAtTheRightStation) {
    // piece number -> (camera_count in its phase, last phase)
    for (int piece = 1; piece <= 22; ++piece) {
        const bool last = piece > 4;
        const int k = last ? piece - 4 : piece;
        const bool right = piece == 4 || piece == 8 || piece == 12 || piece >= 16;
        const bool pan = piece == 4 || piece == 8 || piece == 12 || piece == 16;
        EXPECT_EQ(scene8::drops_right(k, last), right) << "piece " << piece;
        EXPECT_EQ(scene8::pans_right_first(k, last), pan) << "piece " << piece;
    }
}

TEST_F(Scene8Test, TheFourthPieceDropsInAtTheRightAfterTheCameraHasPanned) {
    for (int n = 1; n <= 3; ++n) {
        // Long enough for the piece to reach its waiting place; dragging it onto its slot then
        // brings the next one.
        run({"wait 1.1"});
        EXPECT_EQ(obj("item" + std::to_string(n)).position(), Vec3(-1.17f, -2.73f, 0)) << n;
        run({"drag item" + std::to_string(n) + " item" + std::to_string(n) + "a"});
    }
    // Two looks at one sequence: after 0.9 s the camera is past x 4 while item4 is still at y 7.5,
    // and 1.2 s later both have arrived.
    run({"wait 0.9"});  // the camera pans first; the piece still waits above
    EXPECT_GT(engine.main_camera()->position().x, 4);
    EXPECT_EQ(obj("item4").position().y, 7.5f);
    run({"wait 1.2"});
    EXPECT_EQ(engine.main_camera()->position(), Vec3(4.78f, 0, -10));
    EXPECT_EQ(obj("item4").position(), Vec3(6.48f, -2.73f, 0));
    EXPECT_TRUE(obj("item4").get_behaviour<drag8>());
    run({"drag item4 item4a"});
    EXPECT_TRUE(logged("step4"));
    expect_no_errors();
}

TEST_F(Scene8Test, ASecondTapOnTheGripBeforeTheToolIsArmedDoesNothing) {
    run({"wait 0.1"});
    // Starting from 0 makes the accepted tap turn 1. A second tap that counted would show as count
    // 2.
    gm().count = 0;
    script().step3();
    run({"wait 2.1"});
    ASSERT_TRUE(button_on("handle"));
    run({"tap handle", "wait 0.2"});
    EXPECT_FALSE(button_on("handle"));
    EXPECT_EQ(obj("handle").animator().state_name(), "toplayer");
    run({"tap handle", "wait 0.5"});
    EXPECT_EQ(gm().count, 1);
    EXPECT_TRUE(obj("inst").get_behaviour<drag8a>());
    EXPECT_TRUE(obj("inst").collider().enabled);
    EXPECT_TRUE(obj("layer1").collider().enabled);
    EXPECT_FALSE(obj("layer2").collider().enabled);
    expect_no_errors();
}

// step7 is called directly with the turn set by hand. The log is not cleared between turns, so the
// expected "OK" totals run 1, 2, 3 and then stay at 3.
TEST_F(Scene8Test, OkIsWrittenForTheFirstThreeSprayerTurnsOnly) {
    run({"wait 0.1"});
    for (int turn = 1; turn <= 4; ++turn) {
        gm().count = turn;
        script().step7();
        run({"wait 0.6"});
        EXPECT_EQ(count_logged("OK"), turn < 4 ? turn : 3) << turn;
        EXPECT_EQ(gm().counter, turn);
        EXPECT_TRUE(obj("part" + std::to_string(turn)).collider().enabled);
        EXPECT_EQ(obj("kandi").position(), turn < 4 ? Vec3(1.33f, -1.49f, -1) : Vec3(3.99f, -1.52f, -1));
        // Takes the drag class off the sprayer so that the next turn does not start with the one
        // from this turn.
        obj("kandi").destroy_behaviour<drag8a>();
        run({"wait 0.1"});
    }
    // The split matches the sprayer's two positions: turns 1 to 3 at x 1.33, turn 4 at x 3.99.
    EXPECT_EQ(count_logged("step7a"), 3);
    EXPECT_EQ(count_logged("step7b"), 1);
}

}  // namespace
}  // namespace sc

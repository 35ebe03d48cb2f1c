/*
 * Checks the state shared by the whole game and the saved progress. GameManager is a single
 * object, so the fixture resets it around each of its tests, and the tests write to its fields or
 * read its colour table through references to that object. The progress test needs no fixture: it
 * works on a Settings of its own.
 */
#include "core/game_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/settings.hpp"

namespace sc {
namespace {

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { GameManager::reset_for_tests(); }
    // Reset again afterwards, so that values such as count = 7 do not reach tests that run later
    // in the same process.
    void TearDown() override { GameManager::reset_for_tests(); }
};

TEST_F(GameManagerTest, InstanceIsOneObjectThatKeepsItsFields) {
    GameManager& a = GameManager::Instance();
    a.count = 7;
    a.lv = 2;
    GameManager& b = GameManager::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.count, 7);
    EXPECT_EQ(b.lv, 2);
}

TEST_F(GameManagerTest, StartsWithZeroesAndTransparentBlackBuildingColour) {
    GameManager& gm = GameManager::Instance();
    gm.snd = gm.count = gm.counter = gm.camera_count = gm.lv = 9;
    gm.building_color = {1, 1, 1, 1};
    // gm was taken before the reset and is read after it, so the reset has to restore the same
    // object in place.
    GameManager::reset_for_tests();
    EXPECT_EQ(gm.snd, 0);
    EXPECT_EQ(gm.count, 0);
    EXPECT_EQ(gm.counter, 0);
    EXPECT_EQ(gm.camera_count, 0);
    EXPECT_EQ(gm.lv, 0);
    EXPECT_EQ(gm.building_color, (Color{0, 0, 0, 0}));
}

// The palette as the artists gave it, in bytes; index 0 repeats paint pot 1.
TEST_F(GameManagerTest, PaletteMatchesTheByteValues) {
    const int bytes[5][3] = {{155, 153, 182}, {155, 153, 182}, {219, 69, 1}, {77, 177, 125}, {255, 255, 1}};
    const GameManager& gm = GameManager::Instance();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Color& c = gm.clr[size_t(i)];
        // Rounding absorbs the float error of a colour stored as a fraction of 255.
        EXPECT_EQ(std::lround(c.r * 255), bytes[i][0]);
        EXPECT_EQ(std::lround(c.g * 255), bytes[i][1]);
        EXPECT_EQ(std::lround(c.b * 255), bytes[i][2]);
        EXPECT_EQ(c.a, 1.0f);
    }
    EXPECT_EQ(gm.clr[0], gm.clr[1]);
}

TEST_F(GameManagerTest, PaletteLookupFallsBackToTheDefaultOutsideTheTable) {
    const GameManager& gm = GameManager::Instance();
    EXPECT_EQ(gm.palette(3), gm.clr[3]);
    EXPECT_EQ(gm.palette(4), gm.clr[4]);
    // Tries both ends: -1 is just below the table and 5 just past its last index, 4.
    for (int bad : {-1, 5, 1000}) EXPECT_EQ(gm.palette(bad), gm.clr[0]) << bad;
}

TEST(Progress, AbsentKeyReadsZeroAndWritesStick) {
    Settings s;
    EXPECT_EQ(read_progress(s, kLevel2Saves), 0);
    write_progress(s, kLevel2Saves, 1);
    EXPECT_EQ(read_progress(s, "level2_saves"), 1);
    EXPECT_EQ(read_progress(s, kLevel3Saves), 0);
}

}  // namespace
}  // namespace sc

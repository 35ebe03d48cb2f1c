// The automation driver's block and carry commands and its refusals, on the
// demo scene (a draggable box, a trigger zone, a button).

#include <gtest/gtest.h>

#include <sstream>

#include "app/automation.hpp"
#include "app/game.hpp"

namespace sc::test {
namespace {

class DriverTest : public ::testing::Test {
protected:
    // The driver is given the engine and both streams, so `game`, `out` and `err` must stay
    // declared before it: members are built in declaration order.
    DriverTest() : game(GameOptions{}), driver(game.engine, out, err) {
        EXPECT_TRUE(game.engine.load_scene_now("demo")) << game.engine.last_load_error();
    }
    // Returns the driver's exit code: 0 when the script ran through, 1 when it was refused.
    int run(const std::string& script) {
        std::istringstream in(script);
        return driver.run(in);
    }
    int logged(const std::string& line) {
        int n = 0;
        // Counts whole-line matches, so a longer line containing the text does not count.
        for (auto& l : game.engine.log().lines()) n += l == line;
        return n;
    }
    Vec3 at(const char* name) { return game.engine.find(name)->position(); }

    Game game;
    std::ostringstream out, err;
    Automation driver;
};

TEST_F(DriverTest, RepeatRunsItsBlockNTimesAndNests) {
    uint64_t f0 = game.engine.time().frame;
    // The inner block runs 2 x 3 = 6 times and each drag twice. The body of "repeat 0" holds an
    // unknown command, yet the run succeeds: a skipped body is not checked.
    ASSERT_EQ(run("repeat 2\n"
                  "  repeat 3   # inner\n"
                  "    wait 0.1\n"
                  "  end\n"
                  "  drag box zone 0.25\n"
                  "  drag box -5 0 0.25\n"
                  "end\n"
                  "repeat 0\n"
                  "  fly away\n"
                  "end\n"),
              0)
        << err.str();
    EXPECT_EQ(logged("enter box"), 2);
    EXPECT_EQ(logged("leave box"), 2);
    // Six waits of 6 frames, two drags of 1 + 15 + 1 frames each way.
    EXPECT_EQ(game.engine.time().frame - f0, 36u + 4 * 17);
}

TEST_F(DriverTest, BlockErrorsNameTheirLine) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 0.1\nrepeat 2\nwait 0.1\n", "script:2: repeat without end"},
        {"wait 0.1\nend\n", "script:2: end without repeat"},
        {"repeat -1\nend\n", "script:1: usage: repeat N"},
        {"repeat x\nend\n", "script:1: usage: repeat N"},
        {"repeat 2000000\nend\n", "script:1: usage: repeat N"},
        {"repeat 2\nwait 0.1\n\nfly\nend\n", "script:4: unknown command \"fly\""},
    };
    for (const Case& c : cases) {
        err.str("");
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << " gave: " << err.str();
    }
    // A single command has no following lines to form a block, so "repeat" is refused here.
    EXPECT_FALSE(driver.command("repeat 2"));
}

// Blocks run without recursion and within bounds: a nest too deep is
// refused as it is read, and blocks that would run without end stop at the
// line budget, each with its message.
TEST_F(DriverTest, BlocksAreBoundedInDepthAndWork) {
    auto nest = [](int depth, const std::string& inside) {
        std::string s;
        for (int k = 0; k < depth; ++k) s += "repeat 1\n";
        s += inside;
        for (int k = 0; k < depth; ++k) s += "end\n";
        return s;
    };
    EXPECT_EQ(run(nest(100, "dump box\n")), 0) << err.str();
    EXPECT_EQ(out.str().find("\"name\": \"box\""), out.str().rfind("\"name\": \"box\"")) << "run once";
    struct Case {
        std::string script;
        const char* message;
    } cases[] = {
        {nest(101, ""), "script:101: repeat blocks nest at most 100 deep"},
        {nest(20000, ""), "script:101: repeat blocks nest at most 100 deep"},
        {"repeat 1000000\nrepeat 1000000\nend\nend\n", "script:3: repeat blocks ran past 10000000 lines"},
        {"repeat 1000000\n  repeat 1000000\n  # nothing\n  end\nend\n", "script:4: repeat blocks ran past"},
    };
    uint64_t f0 = game.engine.time().frame;
    for (const Case& c : cases) {
        err.str("");
        EXPECT_EQ(run(c.script), 1) << c.script.substr(0, 40);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script.substr(0, 40) << " gave: " << err.str();
    }
    EXPECT_EQ(game.engine.time().frame, f0);
    // The budget counts a run's blocks together, afresh each run (the fuzzer sets a smaller one).
    driver.line_budget = 1000;
    err.str("");
    for (int k = 0; k < 2; ++k) EXPECT_EQ(run("repeat 200\nget a\nend\nrepeat 200\nget b\nend\n"), 0) << err.str();
    EXPECT_EQ(run("repeat 300\nget a\nend\nrepeat 300\nget b\nend\n"), 1);
    EXPECT_NE(err.str().find("repeat blocks ran past 1000 lines"), std::string::npos) << err.str();
}

// wait-log looks from just after the line the last wait-log found: a line
// written later in the same frame, or by what ran before this wait, counts.
TEST_F(DriverTest, WaitLogFindsALineWrittenBeforeTheWaitBegan) {
    game.engine.log().write("first");
    game.engine.log().write("second");
    ASSERT_EQ(run("wait-log first 0.1\nwait-log second 0.1\n"), 0) << err.str();
    EXPECT_EQ(run("wait-log first 0.1\n"), 1) << "a line is found once";
    game.engine.log().write("first");
    EXPECT_EQ(run("wait-log first 0.1\n"), 0) << err.str();
}

TEST_F(DriverTest, CarryBringsThePartOntoTheTarget) {
    // A part off the box's centre: the box has to end off the target by as much.
    GameObject& tip = game.engine.create_object("tip", game.engine.find("box"));
    tip.set_local_position({1, 0.5f, 0});
    // The tip sits (1, 0.5) from the box, so bringing it to (2, 1) must leave the box at (1, 0.5).
    ASSERT_TRUE(driver.command("carry box tip 2 1 0.25")) << err.str();
    EXPECT_NEAR(at("tip").x, 2, 1e-3);
    EXPECT_NEAR(at("tip").y, 1, 1e-3);
    EXPECT_NEAR(at("box").x, 1, 1e-3);
    ASSERT_TRUE(driver.command("carry box tip zone")) << err.str();
    EXPECT_NEAR(at("tip").x, at("zone").x, 1e-3);
    EXPECT_EQ(logged("enter box"), 1);
    EXPECT_FALSE(game.engine.input().pointer_held);
    // Every target is looked up before the press.
    EXPECT_FALSE(driver.command("carry box nothing zone"));
    EXPECT_FALSE(driver.command("carry box tip zone soon"));
    // The two refused commands left the tip where the last good carry put it.
    EXPECT_NEAR(at("tip").x, at("zone").x, 1e-3);
}

TEST_F(DriverTest, BoundsGiveWhatTheObjectShowsAndTheCamera) {
    // The box's sprite (1.5 x 1.5 at x -5), not its larger collider; a hidden
    // object shows nothing.
    out.str("");
    ASSERT_TRUE(driver.command("bounds box")) << err.str();
    EXPECT_EQ(out.str(), "{\"bounds\": \"box\", \"scene\": \"demo\", \"min\": [-5.75, -0.75], \"max\": [-4.25, 0.75], "
                         "\"camera\": [0, 0, 5]}\n");
    out.str("");
    game.engine.find("box")->get<Sprite>()->color.a = 0;
    ASSERT_TRUE(driver.command("bounds box")) << err.str();
    EXPECT_NE(out.str().find("\"min\": null, \"max\": null"), std::string::npos) << out.str();
    EXPECT_FALSE(driver.command("bounds nothing"));
    EXPECT_FALSE(driver.command("bounds"));
}

TEST_F(DriverTest, NumbersOutOfRangeAreRefusedByValue) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"wait 1e20", "seconds out of range: \"1e20\""},
        {"wait 1e17", "seconds out of range: \"1e17\""},
        {"move 0 0 100000", "seconds out of range: \"100000\""},
        {"wait-log hello -5", "bad MAX \"-5\""},
        {"wait-log hello 1e9", "seconds out of range: \"1e9\""},
        {"wait-log \"hello\" 1e9", "seconds out of range: \"1e9\""},
        {"wait-scene demo 1e9", "seconds out of range: \"1e9\""},
        {"drag box 0 3e38", "coordinate out of range: \"3e38\""},
        {"tap -2e6 0", "coordinate out of range: \"-2e6\""},
        {"set \xff\xfe 1", "a settings key must be UTF-8 text"},
        {"set a\xc0\x80 1", "a settings key must be UTF-8 text"},
        {"set level2_saves 4294967296", "bad integer \"4294967296\""},
    };
    uint64_t f0 = game.engine.time().frame;
    for (const Case& c : cases) {
        err.str("");
        EXPECT_FALSE(driver.command(c.line)) << c.line;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << " gave: " << err.str();
    }
    // No frame has passed, the box has not moved and no setting was stored: a refusal comes before
    // any effect.
    EXPECT_EQ(game.engine.time().frame, f0);
    EXPECT_EQ(at("box").x, -5);
    EXPECT_TRUE(game.settings.values().empty());
    // 0xC3 0xA4 is a well-formed two-byte character, so keys are not limited to ASCII.
    EXPECT_TRUE(driver.command("set n\xc3\xa4me 1")) << err.str();
}

TEST_F(DriverTest, AByteOrderMarkOpeningTheScriptIsSkipped) {
    EXPECT_EQ(run("\xEF\xBB\xBFwait 0.1\ndump box\n"), 0) << err.str();
    // On the second line the same three bytes are not skipped, and the run fails.
    EXPECT_EQ(run("wait 0.1\n\xEF\xBB\xBFwait 0.1\n"), 1);
}

}  // namespace
}  // namespace sc::test

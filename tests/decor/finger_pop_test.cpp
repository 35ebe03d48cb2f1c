// The end screen's balloons under a finger: each pops with its own burst and
// a pop, without the wand's lines and without "not yet"; the wand still pops
// them as before.

#include <gtest/gtest.h>

#include <string>

#include "support/scene_test.hpp"

namespace sc {
namespace {

class FingerPopTest : public test::SceneTest {
protected:
    FingerPopTest() : SceneTest("scene11") {}
};

TEST_F(FingerPopTest, ATapPopsTheBalloonWithItsBurstAndAPop) {
    run({"wait 1"});
    size_t lines = log.lines().size();
    run({"tap crack3"});
    EXPECT_EQ(engine.find("crack3"), nullptr);
    EXPECT_TRUE(obj("crackParticle6").particles().playing);
    EXPECT_NE(out.str().find("sound toy_pop\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("sound not_yet"), std::string::npos) << out.str();
    // The wand's lines are the wand's alone (the scrolling sky writes one every frame).
    for (size_t i = lines; i < log.lines().size(); ++i)
        if (log.lines()[i].rfind("X1 :", 0) != 0) ADD_FAILURE() << log.lines()[i];
    // A tap on the first balloon plays its two bursts; the wand then pops another as before.
    run({"tap crack1"});
    EXPECT_TRUE(obj("crackParticle1").particles().playing);
    EXPECT_TRUE(obj("crackParticle2").particles().playing);
    EXPECT_FALSE(logged("crack1*******"));
    run({"drag magic_wand crack4 0.5", "wait 0.2"});
    EXPECT_TRUE(logged("Trigger crack4"));
    EXPECT_EQ(engine.find("crack4"), nullptr);
    expect_no_errors();
}

}  // namespace
}  // namespace sc

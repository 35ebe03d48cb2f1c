// The cracks that burst when something reaches the object carrying
// CollisionScript: their particles play once while still playing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"

namespace sc {
namespace {

// The number is spliced inside the quoted name, so 3 gives "crackParticle3". None of these loops,
// which lets a burst come to an end.
std::string particle(int n) {
    return R"({"name": "crackParticle)" + std::to_string(n) +
           R"(", "particles": {"duration": 1, "lifetime": 1}, "audio": {"clip": "click", "length": 0.15}})";
}

// The hammer (a 2D trigger) far away, the cracks under it once it moves, and every particle object.
std::string scene() {
    // Targets stand 3 apart and are 1 wide, so the hammer meets one at a time: at x = 3 it covers
    // 2.5 to 3.5, while its neighbours end at 0.5 and begin at 5.5. At 20 it touches nothing.
    std::string s = R"({"objects": [
        {"name": "hammer", "position": [20, 0, 0], "collider": {"kind": "2d", "size": [1, 1, 0], "trigger": true},
         "behaviours": [{"class": "CollisionScript"}]},
        {"name": "crack1", "collider": {"kind": "2d", "size": [1, 1, 0]}},
        {"name": "crack2", "position": [3, 0, 0], "collider": {"kind": "2d", "size": [1, 1, 0]}},
        {"name": "stone", "position": [6, 0, 0], "collider": {"kind": "2d", "size": [1, 1, 0]}},
        {"name": "crack3", "position": [9, 0, 0], "collider": {"kind": "3d", "size": [1, 1, 1]}})";
    // The text above leaves the object list open, so each particle brings its own leading comma
    // and the return closes the list.
    for (int n = 1; n <= 20; ++n) s += ",\n" + particle(n);
    return s + "]}";
}

class CollisionScriptTest : public test::EngineTest {
protected:
    void SetUp() override { ASSERT_TRUE(load_fixture("cracks", scene())); frames(1); }
    // The hammer jumps straight to x without sweeping over what lies between, then three frames
    // let the contact be noticed and acted on.
    void hit_at(float x) {
        engine.find("hammer")->set_position({x, 0, 0});
        frames(3);
    }
    ParticleSystem& ps(int n) { return engine.find("crackParticle" + std::to_string(n))->particles(); }
    // Take the starting index from the log's size before the hit; the copy then holds only what
    // the hit wrote.
    std::vector<std::string> lines_since(size_t from) const {
        return {log.lines().begin() + long(from), log.lines().end()};
    }
};

TEST_F(CollisionScriptTest, Crack1And2WriteTheirLinesInOrderAndBurstTheirParticles) {
    size_t from = log.lines().size();
    hit_at(0);
    // Comparing the whole list also catches an extra, missing or reordered line.
    EXPECT_EQ(lines_since(from), (std::vector<std::string>{"Trigger hammer", "Trigger crack1", "crack1*******"}));
    EXPECT_EQ(engine.find("crack1"), nullptr);
    EXPECT_TRUE(ps(1).playing && ps(2).playing);
    EXPECT_TRUE(engine.find("crackParticle1")->audio().playing);
    EXPECT_FALSE(ps(3).playing);

    from = log.lines().size();
    hit_at(3);
    EXPECT_EQ(lines_since(from), (std::vector<std::string>{"Trigger hammer", "Trigger crack2", "crack2"}));
    for (int n : {3, 4, 5}) EXPECT_TRUE(ps(n).playing) << n;
}

TEST_F(CollisionScriptTest, AParticleSystemStillPlayingIsNotStartedAgain) {
    hit_at(0);
    ASSERT_EQ(ps(1).plays, 1u);
    // This moves the burst's clock well past zero, so a rewind would show as a smaller time below.
    // The burst lasts 1 s, and the few frames that follow stay within it.
    engine.step(0.3f);
    const float time = ps(1).time;
    // Another "crack1" arrives while the burst still plays.
    GameObject& again = engine.create_object("crack1");
    again.add<Collider>() = Collider{ColliderKind::Box2D, {0, 0, 0}, {1, 1, 0}, true, false};
    again.set_position({0, 0, 0});
    // The hammer leaves before any frame runs with the new crack1 in place, so the return to 0 is
    // a fresh contact.
    engine.find("hammer")->set_position({20, 0, 0});
    frames(3);
    hit_at(0);
    EXPECT_EQ(ps(1).plays, 1u);
    EXPECT_GT(ps(1).time, time);  // running on, not rewound
    EXPECT_EQ(engine.find("crackParticle1")->audio().plays, 1u);
    // Once it has ended, a third crack1 plays it again.
    frames(200);
    // 200 frames are over 3 s, longer than the 1 s duration and 1 s lifetime together.
    ASSERT_FALSE(ps(1).playing);
    // No position is set here: the test relies on a new object starting at the origin, where the
    // hammer strikes.
    GameObject& third = engine.create_object("crack1");
    third.add<Collider>() = Collider{ColliderKind::Box2D, {0, 0, 0}, {1, 1, 0}, true, false};
    engine.find("hammer")->set_position({20, 0, 0});
    frames(3);
    hit_at(0);
    EXPECT_EQ(ps(1).plays, 2u);
}

TEST_F(CollisionScriptTest, AnyOtherNameIsDestroyedAndBurstsNothingAndA3DColliderIsIgnored) {
    hit_at(6);
    // The log line and the destruction happen whatever the name; only the bursts depend on it.
    EXPECT_TRUE(log.contains("Trigger stone"));
    EXPECT_EQ(engine.find("stone"), nullptr);
    for (int n = 1; n <= 20; ++n) EXPECT_FALSE(ps(n).playing) << n;
    hit_at(9);
    // The name alone is not enough: this crack has a 3D collider, which the hammer's 2D trigger
    // does not meet, so it survives.
    EXPECT_NE(engine.find("crack3"), nullptr);
    EXPECT_FALSE(ps(6).playing);
}

}  // namespace
}  // namespace sc

// The acts scene steps are made of, each once on a small fixture: moves and
// the camera (Linear, completions owned by the script), the pulse, wheels,
// presenting a piece, the grip made ready and pressed; and the turn table.

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.hpp"
#include "core/scene_script.hpp"
#include "core/sprite_button.hpp"
#include "core/turn_table.hpp"
#include "platform/engine/tween.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

// A scene script that lets the test run its acts.
class acts : public SceneScript {
public:
    acts() : SceneScript({"scene9"}) {}
    const char* class_name() const override { return "acts"; }
    const Operations& operations() const override {
        // Built once, on the first call: the base class's operations plus "step3", which
        // grip_pressed is later given by name.
        static const Operations ops = Operations{}.add_all(SceneScript::operations()).add("step3", &acts::step3);
        return ops;
    }
    void step3() { ++step3_calls; }
    int step3_calls = 0;

    using SceneScript::camera;
    using SceneScript::grip_pressed;
    using SceneScript::grip_ready;
    using SceneScript::move;
    using SceneScript::move_camera;
    using SceneScript::present;
    using SceneScript::pulse;
    using SceneScript::spin_wheels;
    using SceneScript::stop_wheels;
};

// The slot behaviour a presented piece gets.
class Marker : public Behaviour {
public:
    // Has no behaviour of its own; the tests only look at whether it is attached, and when.
    const char* class_name() const override { return "Marker"; }
};

// The handle's animator and button both start disabled, so the grip test can see them being
// switched on.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}},
  {"name": "stage", "behaviours": [{"class": "acts"}]},
  {"name": "box", "position": [0, 0, 0], "sprite": {}},
  {"name": "wheel1"}, {"name": "wheel2"},
  {"name": "piece", "position": [-5, 4, 0], "sprite": {}},
  {"name": "handle", "position": [3, 3, 0], "sprite": {}, "collider": {"size": [1, 1]},
   "animator": {"enabled": false, "states": [{"name": "toplayer"}]},
   "behaviours": [{"class": "SpriteButton", "enabled": false, "targetObject": "stage", "TouchUp": "btn"}]}
]})";

class SceneActsTest : public test::EngineTest {
protected:
    void SetUp() override {
        GameManager::reset_for_tests();
        // The class has to be registered before the load, since "stage" names it in the scene.
        registry.add<acts>("acts");
        ASSERT_TRUE(load_fixture("acts", kScene)) << engine.last_load_error();
        frames(1);
    }
    void TearDown() override { GameManager::reset_for_tests(); }
    GameObject& obj(const char* name) { return *engine.find(name); }
    // The reference is good only while the script is attached, so it is fetched anew at each use.
    acts& script() { return *obj("stage").get_behaviour<acts>(); }
};

TEST_F(SceneActsTest, MovesAreLinearAndTheirCompletionsDieWithTheScript) {
    int done = 0;
    script().move("box", {6, 0, 0}, 1).on_complete(script(), [&] { ++done; });
    script().move_camera({2, 3, -10}, 2);
    seconds(0.5f);
    // Linear motion: half of a 1 s move from 0 to 6 is 3, and a quarter of the camera's 2 s move
    // from 0 to 2 is 0.5.
    EXPECT_NEAR(obj("box").position().x, 3, 0.01f);
    EXPECT_NEAR(obj("Main Camera").position().x, 0.5f, 0.01f);
    seconds(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(&script().camera(), &obj("Main Camera"));

    // A completion asked for by a script that is gone by then does not run.
    script().move("box", {0, 0, 0}, 1).on_complete(script(), [&] { ++done; });
    // Only the completion belongs to the script; the tween belongs to the box, which still arrives
    // at 0 while done stays 1.
    script().destroy();
    seconds(1.5f);
    EXPECT_EQ(obj("box").position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(done, 1);
}

TEST_F(SceneActsTest, APulseWaitsHalfASecondThenScalesEndlessly) {
    script().pulse("box", {2, 2, 0});
    seconds(0.5f);
    // The half second of delay has just passed, so the scale is still untouched.
    EXPECT_NEAR(obj("box").local_scale().x, 1, 1e-4f);
    seconds(0.25f);
    // 0.25 s into a 0.5 s loop OutQuad has covered 0.75 of the way: x goes from 1 towards 2 and
    // reads 1.75, z goes from 1 towards 0 and reads 0.25.
    EXPECT_NEAR(obj("box").local_scale().x, 1.75f, 1e-3f) << "OutQuad, halfway";
    EXPECT_NEAR(obj("box").local_scale().z, 0.25f, 1e-3f);
    seconds(0.25f);
    EXPECT_NEAR(obj("box").local_scale().x, 1, 1e-4f) << "each loop starts over";
    seconds(5);
    EXPECT_EQ(engine.tweens().count(obj("box")), 1u) << "endless";
}

TEST_F(SceneActsTest, WheelsSpinAtTheirRateUntilStopped) {
    constexpr const char* kWheels[] = {"wheel1", "wheel2"};
    script().spin_wheels(kWheels, -360);
    seconds(3);
    // -540 after 3 s means that -360 is the turn made in 2 s, not in one.
    EXPECT_NEAR(obj("wheel1").local_euler().z, -540, 0.1f);
    EXPECT_NEAR(obj("wheel2").local_euler().z, -540, 0.1f);
    script().stop_wheels(kWheels);
    seconds(1);
    // Stopping leaves the wheel at the angle it had reached and takes its tween away, rather than
    // finishing the turn or going back.
    EXPECT_NEAR(obj("wheel1").local_euler().z, -540, 0.1f);
    EXPECT_EQ(engine.tweens().count(obj("wheel2")), 0u);
}

TEST_F(SceneActsTest, APresentedPieceDropsThenPulsesThenGetsItsSlotBehaviour) {
    // The drop takes 1 s and the slot behaviour comes only on landing, so a piece still falling
    // does not have it yet.
    script().present<Marker>("piece", {.spot = {2, -1, 0}, .ease = ease::out_bounce, .pulse = Vec3{1.071f, 1.071f, 0}});
    seconds(0.5f);
    EXPECT_EQ(obj("piece").get_behaviour<Marker>(), nullptr);
    seconds(0.5f);
    EXPECT_EQ(obj("piece").position(), (Vec3{2, -1, 0}));
    EXPECT_NE(obj("piece").get_behaviour<Marker>(), nullptr);
    seconds(0.75f);
    // The 0.75 s since landing are 0.5 s of delay and 0.25 s of a 0.5 s pulse; OutQuad makes that
    // 0.75 of the 0.071 growth.
    EXPECT_NEAR(obj("piece").local_scale().x, 1 + 0.071f * 0.75f, 1e-3f) << "halfway through its first pulse";

    // Without a pulse the piece only lands and is armed.
    script().present<Marker>("box", {.spot = {1, 1, 0}});
    seconds(1);
    // No tween is left once the piece has landed, neither the drop nor a pulse.
    EXPECT_EQ(engine.tweens().count(obj("box")), 0u);
    EXPECT_NE(obj("box").get_behaviour<Marker>(), nullptr);
}

TEST_F(SceneActsTest, TheGripIsMadeReadyAndPressed) {
    GameObject& handle = obj("handle");
    // Gives the handle a tween that is under way and then paused, so that grip_ready has something
    // to restart.
    engine.tweens().move(handle, {3, 4, 0}, 2).delay(0.2f);
    seconds(1);
    engine.tweens().pause(handle);

    script().grip_ready();
    EXPECT_EQ(handle.position(), (Vec3{3, 3, 0})) << "its tweens start over";
    // The move from above, running again from its start, and the new pulse.
    EXPECT_EQ(engine.tweens().count(handle), 2u);
    EXPECT_TRUE(handle.animator().enabled);
    EXPECT_TRUE(handle.get_behaviour<SpriteButton>()->enabled());
    seconds(0.5f);
    // This pulse has no delay: 0.5 s of 1 s gives 0.75 under OutQuad, so the scale is 1.0525.
    EXPECT_NEAR(handle.local_scale().x, 1 + 0.07f * 0.75f, 1e-3f) << "halfway through a 1 s pulse";

    script().grip_pressed("step3");
    EXPECT_FALSE(handle.get_behaviour<SpriteButton>()->enabled());
    // Paused, not removed: the tweens are still listed for the handle.
    for (const Tween* t : engine.tweens().tweens_of(handle)) EXPECT_TRUE(t->paused());
    EXPECT_EQ(handle.animator().state_name(), "toplayer");
    // The two checks bracket the delay: the step has not run 0.4 s after the press and has run
    // exactly once by 0.6 s.
    seconds(0.4f);
    EXPECT_EQ(script().step3_calls, 0);
    seconds(0.2f);
    EXPECT_EQ(script().step3_calls, 1);
}

TEST(TurnTable, TurnsCountFromOneAndAMissingTurnIsAnError) {
    static constexpr Turn kTurns[] = {
        {.camera = {1.36f, -2.16f}, .layer = 1, .piece = {-0.4f, -2.41f}},
        {.piece = {0.61f, 1.7f}},
    };
    constexpr TurnTable kTable{kTurns};
    static_assert(kTable.size() == 2);
    // A turn stores only x and y; the caller supplies the z, here the camera's -10.
    EXPECT_EQ(kTable[1].camera.at(-10), (Vec3{1.36f, -2.16f, -10}));
    EXPECT_EQ(kTable[1].layer, 1);
    // The second turn names only a piece, and fields left out of a turn test as false, so a step
    // can tell what to skip.
    EXPECT_FALSE(kTable[2].camera);
    EXPECT_FALSE(kTable[2].bowl);
    EXPECT_TRUE(kTable[2].piece);
    EXPECT_TRUE(kTable.has(2));
    EXPECT_FALSE(kTable.has(3));
    // Turn 1 is the first array element, so 0 is as much out of range as 3 is for a table of two.
    EXPECT_THROW(kTable[0], ScriptError);
    EXPECT_THROW(kTable[3], ScriptError);
}

}  // namespace
}  // namespace sc

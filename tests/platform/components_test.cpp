// Built-in components whose state and timing the engine keeps: sounds and
// particles (play on awake, length), animators (tracks, events, rebind).

#include <algorithm>
#include <string>

#include "platform/engine/engine.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

using test::EngineTest;

class Components : public EngineTest {};

// Loading alone starts the sounds, before any frame runs. The wait of 0.55 s just passes both
// ends: 0.5 s for the music, and 0.2 s of emission plus 0.3 s of lifetime for the dust. The loop
// has by then gone round several times.
TEST_F(Components, PlayOnAwakeStartsWhenTheObjectFirstBecomesActiveAndASoundEndsAfterItsLength) {
    ASSERT_TRUE(load_fixture("sounds", R"({"objects": [
        {"name": "music", "audio": {"clip": "song", "length": 0.5, "play_on_awake": true}},
        {"name": "loop", "audio": {"clip": "hum", "length": 0.1, "loop": true, "play_on_awake": true}},
        {"name": "quiet", "audio": {"clip": "click", "length": 0.1}},
        {"name": "dust", "particles": {"duration": 0.2, "lifetime": 0.3, "play_on_awake": true}},
        {"name": "hidden", "active": false,
         "audio": {"clip": "later", "length": 1, "play_on_awake": true}}]})"))
        << engine.last_load_error();
    auto& music = engine.find("music")->audio();
    auto& hidden = engine.find("hidden")->audio();
    EXPECT_TRUE(music.playing);
    EXPECT_TRUE(engine.find("loop")->audio().playing);
    EXPECT_FALSE(engine.find("quiet")->audio().playing);
    EXPECT_TRUE(engine.find("dust")->particles().playing);
    EXPECT_FALSE(hidden.playing) << "an inactive object stays silent";

    seconds(0.55f);
    EXPECT_FALSE(music.playing) << "a sound ends after its length";
    EXPECT_TRUE(engine.find("loop")->audio().playing) << "a looping one goes on";
    EXPECT_FALSE(engine.find("dust")->particles().playing) << "particles end after emission and lifetime";

    engine.find("hidden")->set_active(true);
    // Checked without a frame in between: activating the object starts its sound at once, and
    // plays shows that it started a single time.
    EXPECT_TRUE(hidden.playing);
    EXPECT_EQ(hidden.plays, 1u);
}

// Takes its object out in awake, as a second copy of the background music does.
class Newcomer : public Behaviour {
public:
    const char* class_name() const override { return "Newcomer"; }
    // Notes the sound's state before the object may destroy itself. The name prefix picks the
    // copies, so one class serves the object that stays and those that go.
    void awake() override {
        heard_in_awake = object().audio().playing;
        if (object().name().starts_with("copy")) object().destroy();
    }
    // Starts as true so that a false in the test proves awake really ran and found the sound
    // silent.
    bool heard_in_awake = true;
};

TEST_F(Components, PlayOnAwakeComesAfterTheObjectsAwakeAndNotAtAllWhenItDestroyedItself) {
    // Registered before loading, because the scene names the class and the loader has to create
    // it.
    registry.add<Newcomer>("Newcomer");
    ASSERT_TRUE(load_fixture("music", R"({"objects": [
        {"name": "music", "audio": {"clip": "song", "length": 9, "play_on_awake": true},
         "behaviours": [{"class": "Newcomer"}]},
        {"name": "copy", "audio": {"clip": "song", "length": 9, "play_on_awake": true},
         "behaviours": [{"class": "Newcomer"}]},
        {"name": "later", "active": false, "children": [
            {"name": "copy2", "audio": {"clip": "song", "length": 9, "play_on_awake": true},
             "behaviours": [{"class": "Newcomer"}]}]}]})"))
        << engine.last_load_error();
    GameObject& music = *engine.find("music");
    // The copy has already destroyed itself, but it can be found and read until the frame ends.
    // After frames(1) this reference must not be used.
    GameObject& copy = *engine.find("copy");
    EXPECT_FALSE(music.get_behaviour<Newcomer>()->heard_in_awake) << "awake comes first";
    EXPECT_TRUE(music.audio().playing);
    EXPECT_EQ(copy.audio().plays, 0u) << "a copy that destroyed itself in awake is never heard";
    GameObject& later = *engine.find("later");
    // The child's awake runs inside this call, so it destroys itself before its sound could start,
    // just as the copy did during loading.
    later.set_active(true);  // the same when it first becomes active later
    EXPECT_EQ(later.child(0)->audio().plays, 0u);
    frames(1);
    EXPECT_EQ(engine.find("copy"), nullptr);
    EXPECT_EQ(engine.find("copy2"), nullptr);
    EXPECT_TRUE(music.audio().playing);
}

// Publishes "pressed", which writes its argument.
class Presser : public Behaviour {
public:
    const char* class_name() const override { return "Presser"; }
    // The table ties the name used by the animator's event to the method. It is static, so all
    // instances share one that is built on first use.
    const Operations& operations() const override {
        static const Operations ops = Operations{}.add("pressed", &Presser::pressed);
        return ops;
    }
    void pressed(int n) { write_log("pressed " + std::to_string(n)); }
};

// Each key is a time followed by its values, three for a position and four for a colour. The track
// without a target acts on the crane itself. The arm's first key has x at 0 while its scene
// position has 1, so rebind can be told apart from going back to the first key.
TEST_F(Components, AnAnimatorStateAnimatesItsChildCallsItsEventOnceAndRebindRestoresTheDefaults) {
    registry.add<Presser>("Presser");
    ASSERT_TRUE(load_fixture("anim", R"({"objects": [
        {"name": "crane", "behaviours": [{"class": "Presser"}],
         "animator": {"states": [
            {"name": "lift", "length": 1, "tracks": [
                {"target": "arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]},
                {"property": "color", "keys": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]}],
             "events": [{"time": 0.5, "op": "pressed", "arg": 3}]}]},
         "sprite": {},
         "children": [{"name": "arm", "position": [1, 0, 0]}]}]})"))
        << engine.last_load_error();
    GameObject& crane = *engine.find("crane");
    GameObject& arm = *engine.find("arm");
    engine.play_animator(crane, "nothing");
    EXPECT_EQ(crane.animator().state_name(), "") << "an unknown state is ignored";

    engine.play_animator(crane, "lift");
    seconds(0.25f);
    // A quarter of the way from 0 to 2 is 0.5. The event at 0.5 s is still ahead, so nothing may
    // be logged yet.
    EXPECT_NEAR(arm.local_position().y, 0.5f, 0.05f);
    EXPECT_FALSE(log.contains("pressed 3"));
    // Takes the total to 1.25 s, past the state's length of 1.
    seconds(1);
    EXPECT_EQ(arm.local_position(), (Vec3{0, 2, 0})) << "a finished state holds its last key";
    EXPECT_FLOAT_EQ(crane.sprite().color.a, 0);
    // Counts the lines, since finding one would also pass if the event fired again on later
    // frames.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "pressed 3"), 1);

    // Puts back the values from before the animation, position and colour alike, and leaves no
    // current state.
    engine.rebind_animator(crane);
    EXPECT_EQ(arm.local_position(), (Vec3{1, 0, 0}));
    EXPECT_FLOAT_EQ(crane.sprite().color.a, 1);
    EXPECT_EQ(crane.animator().state_name(), "");
}

}  // namespace
}  // namespace sc

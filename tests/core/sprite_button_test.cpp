#include "core/sprite_button.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"

namespace sc {
namespace {

// Target of the buttons: records each operation the buttons invoke.
class ButtonProbe : public Behaviour {
public:
    const char* class_name() const override { return "ButtonProbe"; }
    const Operations& operations() const override {
        static const Operations ops = Operations{}
            .add("down", &ButtonProbe::down)
            .add("up", &ButtonProbe::up)
            .add("up_n", &ButtonProbe::up_n);
        return ops;
    }
    void down() { calls.push_back("down"); }
    void up() { calls.push_back("up"); }
    void up_n(int n) { calls.push_back("up " + std::to_string(n)); }
    std::vector<std::string> calls;
};

// Camera at z -10 looking at the buttons at z 0; "cover" is a plain 3D
// collider in front of "covered". Ray distances are measured to the front
// face of each box (the button's lies at z -0.1).
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}},
  {"name": "probe", "behaviours": [{"class": "ButtonProbe"}]},
  {"name": "btn", "position": [0, 0, 0],
   "sprite": {"size": [2, 2], "collection": ["up", "down", "pressed"]},
   "behaviours": [{"class": "SpriteButton", "targetObject": "probe", "TouchDown": "down", "TouchUp": "up",
                   "buttonDownSprite": "down", "buttonUpSprite": "up", "buttonPressedSprite": "pressed",
                   "buttonDownSound": "click_down", "buttonUpSound": "click_off", "buttonPressedSound": "click_ok"}]},
  {"name": "numbered", "position": [4, 0, 0], "sprite": {"size": [2, 2]},
   "behaviours": [{"class": "SpriteButton", "targetObject": "probe", "TouchUp": "up_n", "ObjectNumber": 3}]},
  {"name": "covered", "position": [-4, 0, 0], "sprite": {"size": [2, 2]},
   "behaviours": [{"class": "SpriteButton", "targetObject": "probe", "TouchUp": "up"}]},
  {"name": "cover", "position": [-4, 0, -1], "collider": {"kind": "3d", "size": [2, 2, 0.2]}}
]})";

class SpriteButtonTest : public test::EngineTest {
protected:
    void SetUp() override {
        registry.add<ButtonProbe>("ButtonProbe");
        ASSERT_TRUE(load_fixture("buttons", kScene)) << engine.last_load_error();
        frames(1);
        probe = engine.find("probe")->get_behaviour<ButtonProbe>();
    }
    SpriteButton& button(const char* name) { return *engine.find(name)->get_behaviour<SpriteButton>(); }
    Vec2 screen_of(const char* name) {
        Vec3 s = engine.world_to_screen(engine.find(name)->position());
        return {s.x, s.y};
    }
    // Down on the button, held long enough for the scale-up (0.05 s).
    void press_on(const char* name) {
        engine.input().press(screen_of(name));
        frames(6);
    }
    void release() {
        engine.input().release();
        frames(1);
    }
    void tap(const char* name) {
        press_on(name);
        release();
        seconds(0.5f);
    }
    const Vec2 kNowhere{10, 10};
    ButtonProbe* probe = nullptr;
};

TEST_F(SpriteButtonTest, StartPreparesCollisionSoundAndSprites) {
    SpriteButton& b = button("btn");
    EXPECT_EQ(b.viewCamera.get(), engine.find("Main Camera"));
    const Collider* c = engine.find("btn")->get<Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, ColliderKind::Box3D);
    EXPECT_EQ(c->size, (Vec3{2, 2, 0.2f}));
    ASSERT_NE(engine.find("btn")->get<AudioSource>(), nullptr);
    EXPECT_FALSE(engine.find("btn")->get<AudioSource>()->play_on_awake);
    EXPECT_EQ(engine.find("numbered")->get<AudioSource>(), nullptr);  // no sound set
    EXPECT_EQ(b.buttonUpSpriteId, 0);
    EXPECT_EQ(b.buttonDownSpriteId, 1);
    EXPECT_EQ(b.buttonPressedSpriteId, 2);
    EXPECT_EQ(button("numbered").buttonDownSpriteId, -1);
    EXPECT_FLOAT_EQ(b.targetScale, 1.1f);
    EXPECT_FLOAT_EQ(b.scaleTime, 0.05f);
    EXPECT_FLOAT_EQ(b.pressedWaitTime, 0.3f);
}

// An empty viewCamera: the nearest camera up the parents, else the
// scene's 2D camera (a camera whose name holds "2D"), else the main camera.
TEST_F(SpriteButtonTest, CameraSearchPrefersParentsThenThe2DCamera) {
    auto button_under = [&](const char* name, GameObject* parent) -> SpriteButton& {
        GameObject& o = engine.create_object(name, parent);
        o.add<Sprite>();
        return o.add_behaviour<SpriteButton>();
    };
    GameObject& rig = engine.create_object("rig");
    rig.add<Camera>();
    GameObject& panel = engine.create_object("panel", &rig);
    SpriteButton& nested = button_under("nested", &panel);
    SpriteButton& loose = button_under("loose", nullptr);
    frames(1);
    EXPECT_EQ(nested.viewCamera.get(), &rig);
    EXPECT_EQ(loose.viewCamera.get(), engine.find("Main Camera"));

    GameObject& ui = engine.create_object("UI Camera 2D");
    ui.add<Camera>();
    SpriteButton& later = button_under("later", nullptr);
    frames(1);
    EXPECT_EQ(later.viewCamera.get(), &ui);
}

TEST_F(SpriteButtonTest, TapRunsTheWholePressInOrder) {
    GameObject& o = *engine.find("btn");
    SpriteButton& b = button("btn");
    AudioSource& audio = o.audio();

    press_on("btn");
    EXPECT_TRUE(b.buttonDown);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down"}));
    EXPECT_NEAR(o.local_scale().x, 1.1f, 1e-5f);
    EXPECT_EQ(o.sprite().current_image(), "down");
    EXPECT_EQ(audio.clip, "click_down");

    release();
    frames(5);  // scale back
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_NEAR(o.local_scale().x, 1.0f, 1e-5f);
    EXPECT_EQ(o.sprite().current_image(), "pressed");
    EXPECT_EQ(audio.clip, "click_ok");
    EXPECT_EQ(audio.plays, 2u);
    EXPECT_TRUE(b.buttonDown);  // the pressed sprite's wait

    seconds(0.35f);
    EXPECT_EQ(o.sprite().current_image(), "up");
    EXPECT_FALSE(b.buttonDown);
}

TEST_F(SpriteButtonTest, ReleaseAwayFromTheButtonInvokesNothing) {
    GameObject& o = *engine.find("btn");
    press_on("btn");
    engine.input().move(kNowhere);
    frames(6);
    EXPECT_NEAR(o.local_scale().x, 1.0f, 1e-5f);
    EXPECT_EQ(o.sprite().current_image(), "up");
    EXPECT_EQ(o.audio().clip, "click_off");
    release();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down"}));
    EXPECT_FALSE(button("btn").buttonDown);  // ends at once, no pressed wait
}

// The press is where the pointer went down, the tap only where it comes up
// on the button: a release off it presses nothing, even in the frame it
// left, or while the button was still scaling up. One that comes back on in
// the frame it is let go counts where it was last seen, away.
TEST_F(SpriteButtonTest, AReleaseThatComesUpOffTheButtonPressesNothing) {
    GameObject& o = *engine.find("btn");
    Input& in = engine.input();
    auto ended = [&](const char* what, size_t downs) {
        SCOPED_TRACE(what);
        EXPECT_EQ(probe->calls, std::vector<std::string>(downs, "down"));
        EXPECT_NEAR(o.local_scale().x, 1.0f, 1e-5f);
        EXPECT_EQ(o.sprite().current_image(), "up");
        EXPECT_FALSE(button("btn").buttonDown);
    };

    press_on("btn");  // mouse: off and up together
    in.move(kNowhere);
    in.release();
    frames(30);
    ended("mouse off and up together", 1);
    EXPECT_EQ(o.audio().clip, "click_off");

    in.touches.push_back({4, screen_of("btn"), TouchPhase::Began});  // a finger: off and ended together
    frames(6);
    in.touches[0] = {4, kNowhere, TouchPhase::Ended};
    frames(30);
    ended("finger off and ended together", 2);
    in.touches.clear();

    in.press(screen_of("btn"));  // a quick slide: off and up before the scale-up is done
    frames(1);
    in.move(kNowhere);
    frames(1);
    in.release();
    frames(30);
    ended("off and up while scaling up", 3);
    in.touches.push_back({6, screen_of("btn"), TouchPhase::Began});
    frames(1);
    in.touches[0] = {6, kNowhere, TouchPhase::Moved};
    frames(1);
    in.touches[0].phase = TouchPhase::Ended;
    frames(1);
    in.touches.clear();
    frames(30);
    ended("a finger off and up while scaling up", 4);

    press_on("btn");  // away first, then back on and up together: last seen away
    in.move(kNowhere);
    frames(6);
    in.move(screen_of("btn"));
    in.release();
    frames(12);
    ended("back on and up together", 5);
}

// Once the pointer has left and the button has scaled back, the press no
// longer counts as held, but it still follows its pointer and no second
// press starts meanwhile.
TEST_F(SpriteButtonTest, LeavingEndsTheHoldButThePressStillFollowsItsPointer) {
    SpriteButton& b = button("btn");
    Input& in = engine.input();
    press_on("btn");
    EXPECT_TRUE(b.buttonDown);
    in.move(kNowhere);
    frames(6);
    EXPECT_FALSE(b.buttonDown);

    in.touches.push_back({5, screen_of("btn"), TouchPhase::Began});  // a second finger
    frames(6);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down"}));
    in.touches.clear();

    in.move(screen_of("btn"));
    frames(6);
    release();
    frames(5);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
    seconds(0.35f);
    EXPECT_FALSE(b.buttonDown);
    tap("btn");
    EXPECT_EQ(probe->calls.size(), 4u);
}

TEST_F(SpriteButtonTest, LeavingAndComingBackBeforeReleaseStillPresses) {
    press_on("btn");
    engine.input().move(kNowhere);
    frames(6);
    engine.input().move(screen_of("btn"));
    frames(6);
    EXPECT_EQ(engine.find("btn")->sprite().current_image(), "down");
    release();
    frames(5);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));  // TouchDown only once
}

TEST_F(SpriteButtonTest, NonZeroObjectNumberIsPassedToTheOperation) {
    tap("numbered");
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"up 3"}));
}

TEST_F(SpriteButtonTest, NearerColliderBlocksThePressAndOneBehindDoesNot) {
    // The cover's front face: 0.9 and 0.05 nearer than the button's block the
    // press; 0.005 nearer is within the 0.01 margin; behind it never blocks.
    struct Case { float cover_z; bool pressed; };
    for (Case c : {Case{-1, false}, Case{-0.05f, false}, Case{-0.005f, true}, Case{1, true}}) {
        SCOPED_TRACE(c.cover_z);
        probe->calls.clear();
        engine.find("cover")->set_position({-4, 0, c.cover_z});
        tap("covered");
        EXPECT_EQ(probe->calls.size(), c.pressed ? 1u : 0u);
    }
}

TEST_F(SpriteButtonTest, DisabledButtonIgnoresTapsUntilEnabledAgain) {
    button("btn").set_enabled(false);
    tap("btn");
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_NEAR(engine.find("btn")->local_scale().x, 1.0f, 1e-5f);
    button("btn").set_enabled(true);
    tap("btn");
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
}

TEST_F(SpriteButtonTest, NoSecondPressWhileOneIsBeingHandled) {
    press_on("btn");
    release();
    frames(5);
    tap("btn");  // during the pressed wait
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
    tap("btn");
    EXPECT_EQ(probe->calls.size(), 4u);
}

// Disabling the button from its own TouchUp (as scene scripts do) lets the
// running press finish but starts no new one.
TEST_F(SpriteButtonTest, PressRunningWhenDisabledFinishes) {
    press_on("btn");
    button("btn").set_enabled(false);
    release();
    seconds(0.5f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(button("btn").buttonDown);
}

TEST_F(SpriteButtonTest, TouchPressFollowsItsFinger) {
    Input& in = engine.input();
    in.touches.push_back({7, screen_of("btn"), TouchPhase::Began});
    frames(6);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down"}));
    in.touches[0].phase = TouchPhase::Ended;
    frames(6);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));

    // A finger that slides off and ends elsewhere presses nothing.
    seconds(0.5f);
    in.touches.push_back({8, screen_of("btn"), TouchPhase::Began});
    frames(6);
    in.touches[0] = {8, kNowhere, TouchPhase::Moved};
    frames(6);
    in.touches[0].phase = TouchPhase::Ended;
    frames(6);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up", "down"}));
}

TEST_F(SpriteButtonTest, DeactivatedMidPressWorksAgainOnceReactivated) {
    press_on("btn");
    engine.find("btn")->set_active(false);
    release();
    frames(2);
    engine.find("btn")->set_active(true);
    frames(1);
    EXPECT_FALSE(button("btn").buttonDown);
    probe->calls.clear();
    tap("btn");
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
}

}  // namespace
}  // namespace sc

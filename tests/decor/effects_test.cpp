// The small looping effects scene data attaches: what each asks of the
// second tweening library, the random blink, the endless drift.

#include <gtest/gtest.h>

#include <string>

#include "decor/blink_effect.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

class EffectsTest : public test::EngineTest {
protected:
    GameObject& load_one(const std::string& object_json) {
        EXPECT_TRUE(load_fixture("fx", R"({"objects": [)" + object_json + "]}")) << engine.last_load_error();
        return *engine.find("it");
    }
};

TEST_F(EffectsTest, TheTweenEffectsAskForTheirEndlessPingPong) {
    struct Case {
        const char* effect;
        ArgTweener::Kind kind;
        float duration;   // derived from the speed where the effect gives one
        Vec3 to;
        float start_angle;  // rotations only
    };
    const Case cases[] = {
        // x scale 1 -> 0.98 at 0.1 a second: 0.2 s.
        {"ArrowEffect", ArgTweener::Kind::Scale, 0.2f, {0.98f, 1, 1}, 0},
        // tilted to +5 at once, then to -5 at 45 degrees a second.
        {"ButtonEffect", ArgTweener::Kind::Rotate, 10.0f / 45, {0, 0, -5}, 5},
        {"ScaleBtnEffect", ArgTweener::Kind::Scale, 0.5f, {1.1f, 1.1f, 1}, 0},
    };
    for (const Case& c : cases) {
        GameObject& it = load_one(R"({"name": "it", "behaviours": [{"class": ")" + std::string(c.effect) + R"("}]})");
        frames(2);
        auto tweens = engine.arg_tweens().tweens_of(it);
        ASSERT_EQ(tweens.size(), 1u) << c.effect;
        EXPECT_EQ(tweens[0].kind, c.kind) << c.effect;
        EXPECT_EQ(tweens[0].loop, ArgTweener::Loop::PingPong) << c.effect;
        EXPECT_NEAR(tweens[0].duration, c.duration, 1e-4f) << c.effect;
        EXPECT_NEAR(tweens[0].to.x, c.to.x, 1e-5f) << c.effect;
        EXPECT_NEAR(tweens[0].to.y, c.to.y, 1e-5f) << c.effect;
        EXPECT_NEAR(tweens[0].to.z, c.to.z, 1e-5f) << c.effect;
        if (c.kind == ArgTweener::Kind::Rotate) {
            EXPECT_NEAR(tweens[0].from.z, c.start_angle, 1e-4f) << c.effect;
        }
    }
}

TEST_F(EffectsTest, BlinkFlickersAtRandomWaitsOfUpToASecondUntilItsObjectIsDeactivated) {
    GameObject& it = load_one(R"({"name": "it", "sprite": {}, "behaviours": [{"class": "BlinkEffect"}]})");
    frames(1);
    auto* blink = it.get_behaviour<BlinkEffect>();
    int changes = 0;
    float last = it.sprite().color.a;
    EXPECT_EQ(last, 0);  // hidden first
    for (int i = 0; i < 600; ++i) {
        frames(1);
        EXPECT_GE(blink->time, 0);
        EXPECT_LE(blink->time, 1);
        const float a = it.sprite().color.a;
        EXPECT_TRUE(a == 0 || a == 1);
        changes += a != last;
        last = a;
    }
    EXPECT_GT(changes, 10);  // ten seconds of waits of 0.5 s on average
    it.set_active(false);
    const Color frozen = it.sprite().color;
    frames(120);
    it.set_active(true);
    frames(120);
    EXPECT_EQ(it.sprite().color, frozen);  // the routine ended with the deactivation
}

TEST_F(EffectsTest, ScrollDriftsAlongItsOwnAxesWithoutEnd) {
    GameObject& plain = load_one(R"({"name": "it", "position": [1, 2, 3], "behaviours": [{"class": "ScrollScript"}]})");
    seconds(2);
    EXPECT_NEAR(plain.position().x, 1 - 6, 1e-3f);  // left at 3 a second
    EXPECT_FLOAT_EQ(plain.position().y, 2);
    EXPECT_FLOAT_EQ(plain.position().z, 3);

    GameObject& turned = load_one(R"({"name": "it", "rotation": 90, "scale": 4,
        "behaviours": [{"class": "ScrollScript", "speed": [1, 2], "direction": [1, 1]}]})");
    seconds(1);
    // (1, 2) along its own axes, turned a quarter left, not scaled.
    EXPECT_NEAR(turned.position().x, -2, 1e-3f);
    EXPECT_NEAR(turned.position().y, 1, 1e-3f);
}

TEST_F(EffectsTest, TimeHandlerOnlyCarriesItsValues) {
    GameObject& it = load_one(R"({"name": "it", "position": [1, 1, 0],
        "behaviours": [{"class": "TimeHandler", "f_Seconds": 12, "f_Munites": 3, "f_Miliseconds": 250}]})");
    seconds(1);
    EXPECT_EQ(it.position(), Vec3(1, 1, 0));
    EXPECT_EQ(engine.arg_tweens().count(it), 0u);
}

}  // namespace
}  // namespace sc

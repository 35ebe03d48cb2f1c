#include "core/ready_effect.hpp"

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace sc {
namespace {

class ReadyEffectTest : public test::EngineTest {
protected:
    static constexpr float kDt = 0.01f;
    // Runs until `t` seconds after the effect started (it starts in the first frame).
    void run_until(float t) {
        while (engine.time().time - started_at + 1e-4f < t) engine.step(kDt);
    }
    float started_at = 0;
};

// Phases of 0.2 s: the data's colour, then shown, hidden, shown ... Samples
// sit on a switch, one frame past it, or in the middle of a phase.
TEST_F(ReadyEffectTest, BlinksEveryTwoTenthsOfASecond) {
    GameObject& o = engine.create_object("ready");
    const Color data{0.3f, 0.4f, 0.5f, 0.6f};
    o.add<Sprite>().color = data;
    o.add_behaviour<ReadyEffect>();
    engine.step(kDt);
    started_at = engine.time().time;

    struct Sample { float t; Color expected; };
    const Sample samples[] = {
        {0.10f, data},   {0.19f, data},   {0.20f, kShown}, {0.21f, kShown}, {0.30f, kShown}, {0.39f, kShown},
        {0.40f, kHidden}, {0.41f, kHidden}, {0.50f, kHidden}, {0.60f, kShown}, {0.61f, kShown},
        {0.70f, kShown}, {0.80f, kHidden}, {0.81f, kHidden},
        {1.01f, kShown}, {1.21f, kHidden}, {5.01f, kShown}, {5.21f, kHidden},
    };
    for (const Sample& s : samples) {
        run_until(s.t);
        EXPECT_EQ(o.sprite().color, s.expected) << "at " << s.t << " s";
    }
}

TEST_F(ReadyEffectTest, DeactivatingEndsTheBlinkForGood) {
    GameObject& o = engine.create_object("ready");
    o.add<Sprite>().color = kHidden;
    o.add_behaviour<ReadyEffect>();
    engine.step(kDt);
    started_at = engine.time().time;
    run_until(0.1f);
    o.set_active(false);
    run_until(0.5f);
    o.set_active(true);
    run_until(2.0f);
    EXPECT_EQ(o.sprite().color, kHidden);
}

}  // namespace
}  // namespace sc

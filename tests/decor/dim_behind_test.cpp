// The veil under a sliding panel: shown while the panel stands open, fading
// as it moves away, gone once it is out of reach or inactive.

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace sc {
namespace {

class DimBehindTest : public test::EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(load_fixture("dim", R"({"objects": [
            {"name": "veil", "sprite": {"size": [40, 16], "color": [0.1, 0.1, 0.2, 0]},
             "behaviours": [{"class": "DimBehind", "panel": "panel", "open": [1, 0, 0], "reach": 4, "alpha": 0.6}]},
            {"name": "panel", "position": [13, 0, 0]}]})"));
        frames(1);
    }
    float veil_at(Vec3 panel, bool active = true) {
        GameObject& p = *engine.find("panel");
        p.set_position(panel);
        p.set_active(active);
        frames(1);
        return engine.find("veil")->sprite().color.a;
    }
};

TEST_F(DimBehindTest, TheVeilFollowsHowNearThePanelStandsToItsOpenPlace) {
    EXPECT_EQ(engine.find("veil")->sprite().color.a, 0.0f) << "the panel starts off, the veil with it";
    struct Case {
        Vec3 panel;
        bool active;
        float alpha;
    };
    const Case cases[] = {
        {{1, 0, 0}, true, 0.6f},    // open
        {{3, 0, 0}, true, 0.3f},    // halfway out of reach
        {{1, 2, 0}, true, 0.3f},    // the same distance another way
        {{5, 0, 0}, true, 0.0f},    // at its reach
        {{10.6f, 0, 0}, true, 0.0f},
        {{1, 0, 0}, false, 0.0f},   // open but inactive
    };
    for (const Case& c : cases) EXPECT_NEAR(veil_at(c.panel, c.active), c.alpha, 1e-5f) << c.panel.x << ", " << c.panel.y;
}

TEST_F(DimBehindTest, AVeilWithoutAPanelIsASceneDataError) {
    EXPECT_FALSE(load_fixture("nopanel", R"({"objects": [
        {"name": "veil", "sprite": {}, "behaviours": [{"class": "DimBehind"}]}]})"));
    EXPECT_NE(engine.last_load_error().find("panel"), std::string::npos) << engine.last_load_error();
}

}  // namespace
}  // namespace sc

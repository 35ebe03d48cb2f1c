// Every scene file, today's and those added later: everything a child can
// press or drag measures at least 15 mm on a 6-inch 20:9 phone, from its
// scene data and its camera. What counts as pressable: a UI button, a
// collider that is not a trigger (the engine gives such a collider every
// press that lands on it) and any collider on an object with a button.
// Trigger colliders are drop zones and take no press.
// Beside it: no touch target lies within 5 mm of the banner ad's slot, so a
// child who aims at the game never lands on the ad.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ads/zelo_ads_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/engine/view.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(SC_TEST_DIR "/../data/scenes"))
        if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool has_button(const GameObject& o) {
    for (const auto& b : o.behaviours())
        if (b->is_button()) return true;
    return false;
}

struct Target {
    std::string name;
    double w = 0, h = 0;   // world units
    double x = 0, y = 0;   // its centre in the world, as loaded
};

// The touch areas of a loaded scene, in world units, active or not.
std::vector<Target> touch_targets(const Engine& engine) {
    std::vector<Target> out;
    for (const auto& o : engine.objects()) {
        Vec3 k = o->lossy_scale();
        Vec3 p = o->position();
        if (const UiButton* u = o->get<UiButton>())
            out.push_back({o->name(), std::fabs(u->size.x * k.x), std::fabs(u->size.y * k.y), p.x, p.y});
        if (const Collider* c = o->get<Collider>(); c && (!c->trigger || has_button(*o)))
            out.push_back({o->name(), std::fabs(c->size.x * k.x), std::fabs(c->size.y * k.y),
                           p.x + c->center.x * k.x, p.y + c->center.y * k.y});
    }
    return out;
}

class TouchTargets : public test::EngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(TouchTargets, EverythingPressableIsAtLeast15MmOnAPhone) {
    GameManager::reset_for_tests();
    ASSERT_TRUE(engine.load_scene_now(GetParam())) << engine.last_load_error();
    const GameObject* cam = engine.main_camera();
    float size = cam ? cam->get<Camera>()->ortho_size : 5.0f;
    double mm = phone_mm_per_unit(size);
    std::vector<Target> targets = touch_targets(engine);
    std::ostringstream small;
    for (const Target& t : targets)
        if (std::min(t.w, t.h) * mm < kMinTouchMm)
            small << "\n  \"" << t.name << "\": " << t.w * mm << " x " << t.h * mm << " mm (" << t.w << " x " << t.h
                  << " units; " << kMinTouchMm / mm << " needed)";
    EXPECT_TRUE(small.str().empty()) << GetParam() << " (camera size " << size << ", " << mm << " mm a unit):"
                                     << small.str();
}

// The banner on a 20:9 phone: 320 x 50 points of a screen 360 points high,
// centred at the top or the bottom (as the renderer outlines it), in world
// units around the scene's first camera station. Every touch target in that
// view keeps 5 mm from it.
TEST_P(TouchTargets, NothingPressableLiesWithin5MmOfTheBanner) {
    GameManager::reset_for_tests();
    ZeloAdsManager::reset_for_tests();
    ASSERT_TRUE(engine.load_scene_now(GetParam())) << engine.last_load_error();
    const GameObject* cam = engine.main_camera();
    if (!cam) GTEST_SKIP() << "no camera";
    float size = cam->get<Camera>()->ortho_size;
    Vec3 c = cam->position();
    // Scenes without the ads manager (the demo) are not part of a run with a banner.
    const ZeloAdsManager* ads = nullptr;
    for (const auto& o : engine.objects())
        if (auto* a = o->get_behaviour<ZeloAdsManager>()) ads = a;
    if (!ads) GTEST_SKIP() << "no ads manager: no banner";
    bool top = ads->BannerPosition == AMPosition::Top;
    const double pt = 2.0 * size / 360, bw = 320 * pt, bh = 50 * pt;
    const double bx0 = c.x - bw / 2, bx1 = c.x + bw / 2;
    const double by0 = top ? c.y + size - bh : c.y - size, by1 = by0 + bh;
    const double margin = 5 / phone_mm_per_unit(size);
    const double half_w = size * 20.0 / 9;
    std::ostringstream near;
    for (const Target& t : touch_targets(engine)) {
        // A panel that takes every tap around it (the open privacy notice) is
        // no target, it only keeps taps from what lies under it.
        if (t.w >= 2 * half_w && t.h >= 2 * size) continue;
        double x0 = t.x - t.w / 2, x1 = t.x + t.w / 2, y0 = t.y - t.h / 2, y1 = t.y + t.h / 2;
        bool shown = x1 > c.x - half_w && x0 < c.x + half_w && y1 > c.y - size && y0 < c.y + size;
        if (!shown) continue;
        if (x1 + margin > bx0 && x0 - margin < bx1 && y1 + margin > by0 && y0 - margin < by1)
            near << "\n  \"" << t.name << "\": x " << x0 << " to " << x1 << ", y " << y0 << " to " << y1;
    }
    EXPECT_TRUE(near.str().empty()) << GetParam() << ": the banner stands at x " << bx0 << " to " << bx1 << ", y "
                                    << by0 << " to " << by1 << "; these come within " << margin << " units (5 mm):"
                                    << near.str();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, TouchTargets, ::testing::ValuesIn(scene_names()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(PhoneMeasure, AUnitIsAbout6MmAtTodaysCameraSize) {
    EXPECT_NEAR(phone_mm_per_unit(5), 6.254, 0.001);
    EXPECT_NEAR(kMinTouchMm / phone_mm_per_unit(5), 2.4, 0.005);
    EXPECT_NEAR(phone_mm_per_unit(2.5f), 2 * phone_mm_per_unit(5), 1e-9);
}

}  // namespace
}  // namespace sc

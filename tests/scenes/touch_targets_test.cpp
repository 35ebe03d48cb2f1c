// Every scene file, today's and those added later: everything a child can
// press or drag measures at least 15 mm on a 6-inch 20:9 phone, from its
// scene data and its camera. What counts as pressable: a UI button, a
// collider that is not a trigger (the engine gives such a collider every
// press that lands on it) and any collider on an object with a button.
// Trigger colliders are drop zones and take no press.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "platform/view.hpp"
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
};

// The touch areas of a loaded scene, in world units, active or not.
std::vector<Target> touch_targets(const Engine& engine) {
    std::vector<Target> out;
    for (const auto& o : engine.objects()) {
        Vec3 k = o->lossy_scale();
        if (const UiButton* u = o->get<UiButton>())
            out.push_back({o->name(), std::fabs(u->size.x * k.x), std::fabs(u->size.y * k.y)});
        if (const Collider* c = o->get<Collider>(); c && (!c->trigger || has_button(*o)))
            out.push_back({o->name(), std::fabs(c->size.x * k.x), std::fabs(c->size.y * k.y)});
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

INSTANTIATE_TEST_SUITE_P(EveryScene, TouchTargets, ::testing::ValuesIn(scene_names()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(PhoneMeasure, AUnitIsAbout6MmAtTodaysCameraSize) {
    EXPECT_NEAR(phone_mm_per_unit(5), 6.254, 0.001);
    EXPECT_NEAR(kMinTouchMm / phone_mm_per_unit(5), 2.4, 0.005);
    EXPECT_NEAR(phone_mm_per_unit(2.5f), 2 * phone_mm_per_unit(5), 1e-9);
}

}  // namespace
}  // namespace sc

#pragma once
// One run of a scene from its real data on an engine of its own, driven by
// automation commands: for tests that compare two runs of the same scene
// (with and without some input) or read a whole playthrough frame by frame.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/zelo_ads_manager.hpp"
#include "app/automation.hpp"
#include "app/behaviour_registry.hpp"
#include "core/game_manager.hpp"
#include "support/engine_fixture.hpp"

namespace sc::test {

struct SceneRun {
    Log log;
    Settings settings;
    Registry registry = game_registry();
    std::unique_ptr<Engine> engine;
    std::ostringstream out, err;
    std::unique_ptr<Automation> driver;

    explicit SceneRun(const std::string& scene, const std::string& data = SC_TEST_DIR "/../data") {
        GameManager::reset_for_tests();
        ZeloAdsManager::reset_for_tests();
        EngineConfig c;
        c.data_dir = data;
        engine = std::make_unique<Engine>(c, log, settings, registry);
        EXPECT_TRUE(engine->load_scene_now(scene)) << engine->last_load_error();
        driver = std::make_unique<Automation>(*engine, out, err, kFrame);
    }
    void run(const std::vector<std::string>& commands) {
        for (const std::string& c : commands) ASSERT_TRUE(driver->command(c)) << c << ": " << err.str();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step(kFrame);
    }
};

}  // namespace sc::test

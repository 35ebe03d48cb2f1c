// libFuzzer target: any bytes as an automation script, run against the demo
// scene within a budget of frames and of lines run in blocks. A bad script
// must be an error message, never a crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "ads/zelo_ads_manager.hpp"
#include "app/automation.hpp"
#include "app/game.hpp"
#include "core/game_manager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<sc::Game> game;
    if (!game || game->engine.quit_requested() || game->engine.scene_name() != "demo") {
        game.reset();
        sc::GameManager::reset_for_tests();
        sc::ZeloAdsManager::reset_for_tests();
        game = std::make_unique<sc::Game>(sc::GameOptions{});
        game->engine.load_scene_now("demo");
    }
    std::ostringstream out, err;
    {
        sc::Automation driver(game->engine, out, err);
        driver.frame_budget = 300;
        driver.line_budget = 100000;
        std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
        driver.run(script);
    }
    game->log.clear();
    return 0;
}

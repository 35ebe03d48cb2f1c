// Scene 2 played from start to finish by the automation driver, headless on
// the fixed 1/60 s clock, through the real scene data and the same input
// script as its playthrough test. Reports game seconds per wall-clock second.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/automation.hpp"
#include "app/game.hpp"
#include "core/game_manager.hpp"

namespace {

std::string playthrough_script() {
    std::ifstream in(sc::Game::default_data_dir() + "/../tests/scripts/scene2_playthrough.sc");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_Scene2Playthrough(benchmark::State& state) {
    const std::string script = playthrough_script();
    if (script.empty()) {
        state.SkipWithError("scene2_playthrough.sc not found");
        return;
    }
    double game_seconds = 0;
    for (auto _ : state) {
        sc::GameManager::Instance().count = 0;  // as the level-select screen leaves it
        sc::Game game(sc::GameOptions{});
        if (!game.engine.load_scene_now("scene2")) {
            state.SkipWithError("scene2 did not load");
            return;
        }
        std::ostringstream out, err;
        sc::Automation driver(game.engine, out, err);
        std::istringstream in(script);
        if (driver.run(in) != 0) {
            state.SkipWithError(("playthrough failed: " + err.str()).c_str());
            return;
        }
        game_seconds += game.engine.time().time;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = game_seconds / double(state.iterations());
}
BENCHMARK(BM_Scene2Playthrough)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Load time of a scene file: every shipped scene, the demo scene, and
// generated scenes of 100, 1000 and 10000 objects in nested groups with
// sprites, colliders, behaviours, fields and references. Each load replaces
// the scene before it, as in the game.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game.hpp"

namespace {

namespace fs = std::filesystem;

// A scene of n objects: groups of ten, each a parent with nine children.
std::string generated_scene(int n) {
    // The camera is the first entry, which lets each group below open with a comma. The text holds
    // 10 * (n / 10) + 1 objects: 101 for n = 100, and an n that is not a multiple of ten is
    // rounded down.
    std::string s = "{\"objects\": [\n"
                    "  {\"name\": \"Main Camera\", \"tag\": \"MainCamera\", \"position\": [0, 0, -10], \"camera\": {\"size\": 5}}";
    for (int g = 0; g < n / 10; ++g) {
        std::string group = "g" + std::to_string(g);
        // Groups fill rows of twenty: x runs from -10 to 9 and y rises by one per row, so group 25
        // stands at (-5, 1).
        s += ",\n  {\"name\": \"" + group + "\", \"position\": [" + std::to_string(g % 20 - 10) + ", " +
             std::to_string(g / 20) + "], \"behaviours\": [{\"class\": \"DemoZone\"}], \"children\": [";
        for (int c = 1; c < 10; ++c) {
            std::string name = group + "_" + std::to_string(c);
            // Tags cycle through tag1, tag2 and tag0, and odd children are triggers: child 4 gets
            // tag1 and "trigger": false.
            s += std::string(c > 1 ? "," : "") + "\n    {\"name\": \"" + name + "\", \"tag\": \"tag" +
                 std::to_string(c % 3) + "\", \"position\": [" + std::to_string(c * 0.1) + ", 0, 0], \"scale\": 0.5," +
                 " \"sprite\": {\"image\": \"crate\", \"size\": [1, 1], \"color\": [1, 1, 1, 0.5], \"order\": " +
                 std::to_string(c) + "}," + " \"collider\": {\"kind\": \"2d\", \"size\": [1, 1], \"trigger\": " +
                 (c % 2 ? "true" : "false") + "}";
            // The last child names its own group as target, which gives each group one object
            // reference to resolve.
            if (c == 9)
                s += ", \"behaviours\": [{\"class\": \"SpriteButton\", \"targetObject\": \"" + group +
                     "\", \"TouchUp\": \"pressed\", \"ObjectNumber\": " + std::to_string(g) + "}]";
            s += "}";
        }
        s += "]}";
    }
    return s + "\n]}\n";
}

void BM_LoadDemoScene(benchmark::State& state) {
    // Built outside the timed loop, so that only the loads are measured.
    sc::Game game(sc::GameOptions{});
    for (auto _ : state)
        if (!game.engine.load_scene_now("demo")) state.SkipWithError(game.engine.last_load_error().c_str());
    state.counters["objects"] = double(game.engine.objects().size());
}
BENCHMARK(BM_LoadDemoScene)->Unit(benchmark::kMicrosecond);

void BM_LoadGeneratedScene(benchmark::State& state) {
    int n = int(state.range(0));
    fs::path dir = fs::temp_directory_path() / ("sitecrew-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::string name = "generated" + std::to_string(n);
    std::ofstream(dir / "scenes" / (name + ".json")) << generated_scene(n);
    state.counters["bytes"] = double(fs::file_size(dir / "scenes" / (name + ".json")));

    sc::Game game(sc::GameOptions{});
    for (auto _ : state)
        if (!game.engine.load_scene_now_from(dir.string(), name)) {
            state.SkipWithError(game.engine.last_load_error().c_str());
            break;
        }
    state.counters["objects"] = double(game.engine.objects().size());
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadGeneratedScene)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A scene change as the game makes it: the frame that asks for the scene
// loads it at its end (the file, the objects, the old scene's removal, the
// awakes), then the starts run before the scene is drawn.
void BM_LoadScene(benchmark::State& state, const std::string& name) {
    sc::Game game(sc::GameOptions{});
    if (!game.engine.load_scene_now(name)) {
        state.SkipWithError(game.engine.last_load_error().c_str());
        return;
    }
    for (auto _ : state) {
        game.engine.load_scene(name);
        game.engine.step(1.0f / 60);
        game.engine.settle_scene();
        if (game.engine.scene_name() != name || !game.engine.last_load_error().empty()) {
            state.SkipWithError(("scene not loaded: " + game.engine.last_load_error()).c_str());
            break;
        }
    }
    state.counters["objects"] = double(game.engine.objects().size());
}

// One benchmark a shipped scene, BM_LoadScene/NAME.
const bool registered = [] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(sc::Game::default_data_dir()) / "scenes"))
        if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    for (const auto& n : names)
        benchmark::RegisterBenchmark(("BM_LoadScene/" + n).c_str(), BM_LoadScene, n)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

// A scene change of every shipped scene, as BM_LoadScene makes it, in the
// browser build's WebAssembly, run by node (bench/wasm_scene_load.sh builds
// it against a browser build's libraries). Prints, in milliseconds, each
// scene's first load in the process (the code not yet compiled by the
// engine's optimising tier: the first scene of a process is a cold start)
// and the median and fastest of many loads after it.
//
//   wasm_scene_load.js [REPETITIONS [SCENE...]]   (every shipped scene when none is named)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.hpp"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;
    std::vector<std::string> names(argv + std::min(argc, 2), argv + argc);
    if (names.empty())
        for (const auto& e : fs::directory_iterator(fs::path(sc::Game::default_data_dir()) / "scenes"))
            if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        sc::Game game(sc::GameOptions{});
        auto start = std::chrono::steady_clock::now();
        bool loaded = game.engine.load_scene_now(name);
        double first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!loaded) {
            std::printf("%s: %s\n", name.c_str(), game.engine.last_load_error().c_str());
            return 1;
        }
        std::vector<double> ms;
        for (int i = 0; i < reps + 3; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            game.engine.load_scene(name);
            game.engine.step(1.0f / 60);
            game.engine.settle_scene();
            auto t1 = std::chrono::steady_clock::now();
            if (i >= 3) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-10s %8zu %8.3f %8.3f %8.3f\n", name.c_str(), game.engine.objects().size(), first,
                    ms[ms.size() / 2], ms[0]);
    }
    return 0;
}

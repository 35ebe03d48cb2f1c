// libFuzzer target: any bytes as a scene file, loaded into the whole game
// (every behaviour registered, the shared play-scene file beside it) and run
// for a frame. A bad file must be an error, never a crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "ads/zelo_ads_manager.hpp"
#include "app/game.hpp"
#include "core/game_manager.hpp"

namespace {

namespace fs = std::filesystem;

// Memory-backed when the system has it: the files are written every run.
inline std::filesystem::path scratch() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

const fs::path& folder() {
    static const fs::path dir = [] {
        fs::path d = scratch() / ("sitecrew-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(d / "scenes");
        fs::path shared = fs::path(sc::Game::default_data_dir()) / "scenes" / "shared";
        if (fs::exists(shared)) fs::copy(shared, d / "scenes" / "shared", fs::copy_options::recursive |
                                                                        fs::copy_options::overwrite_existing);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<sc::Game> game;
    if (!game || game->engine.quit_requested()) {
        game.reset();
        sc::GameManager::reset_for_tests();
        sc::ZeloAdsManager::reset_for_tests();
        game = std::make_unique<sc::Game>(sc::GameOptions{});
    }
    std::ofstream(folder() / "scenes" / "fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (game->engine.load_scene_now_from(folder().string(), "fuzz")) {
        game->engine.step(1.0f / 60);
    }
    game->log.clear();
    return 0;
}

/*
 * Builds the parts in the order the class declares them, so the log and settings exist before the
 * gate and engine that take them, then connects the ads, links and gate to the finished engine.
 */
#include "app/game.hpp"

#include <iostream>
#include <random>

#include "app/behaviour_registry.hpp"
#include "core/sound_channel_names.hpp"

#ifndef SC_DATA_DIR
#define SC_DATA_DIR "data"
#endif

namespace sc {

namespace {
EngineConfig config_for(const GameOptions& o) {
    EngineConfig c;
    c.data_dir = o.data_dir.empty() ? Game::default_data_dir() : o.data_dir;
    c.seed = o.seed;
    c.sound_channels = game_sound_channels();
    return c;
}
}  // namespace

std::string Game::default_data_dir() { return SC_DATA_DIR; }

uint64_t Game::fresh_seed() {
    std::random_device entropy;
    return (uint64_t(entropy()) << 32) ^ uint64_t(entropy());
}

Game::Game(const GameOptions& options)
    : settings(options.settings_path, [](const std::string& w) { std::cerr << "warning: " << w << "\n"; }),
      registry(game_registry()),
      grown_ups(settings, log, options.seed),
      engine(config_for(options), log, settings, registry) {
    // These are addresses of sibling members, declared before the engine and so destroyed after
    // it.
    engine.ads() = AdServices{&display_ads, &video_ads, &gated_links};
    engine.add_overlay(&grown_ups);
}

}  // namespace sc

#pragma once
// The whole game put together: log, settings, behaviour registry, engine,
// the offline ad and link adapters and the grown-ups' gate in front of every
// link (and of the parents' sound settings). The executable and the in-process tests
// both start the game through this.

#include <memory>
#include <string>

#include "platform/engine/ads.hpp"
#include "platform/engine/engine.hpp"
#include "frontend/grown_ups.hpp"
#include "platform/base/log.hpp"
#include "platform/engine/registry.hpp"
#include "platform/base/settings.hpp"

namespace sc {

struct GameOptions {
    std::string data_dir;        // empty = the built-in data folder
    std::string settings_path;   // empty = memory only (tests); the executable passes the default path
    uint64_t seed = 1;
};

class Game {
public:
    explicit Game(const GameOptions& options);

    Log log;
    Settings settings;
    Registry registry;
    OfflineDisplayAds display_ads{log};
    OfflineVideoAds video_ads{log};
    RecordingLinkOpener links{log};    // what was opened, after the gate
    GrownUps grown_ups;
    GatedLinkOpener gated_links{links, grown_ups};
    Engine engine;

    static std::string default_data_dir();
    // A seed from the platform's entropy, for a launch that names none: the
    // game (the grown-ups' questions among it) differs from one launch to the next.
    static uint64_t fresh_seed();
};

}  // namespace sc

/*
 * Creates the shared state on first request, resets it by assignment, and passes progress integers
 * to and from the settings store.
 */
#include "core/game_manager.hpp"

#include <string>

#include "platform/base/settings.hpp"

namespace sc {

namespace {
GameManager* instance = nullptr;
}

GameManager& GameManager::Instance() {
    // Deliberately never deleted: the state lives until the process ends.
    if (!instance) instance = new GameManager();
    return *instance;
}

// Assigns over the existing object instead of replacing it, so references handed out earlier stay
// valid.
void GameManager::reset_for_tests() { Instance() = GameManager(); }

Color GameManager::palette(int index) const {
    if (index < 0 || index >= int(clr.size())) index = 0;
    return clr[size_t(index)];
}

int read_progress(const Settings& settings, std::string_view key) { return settings.get(std::string(key)); }

void write_progress(Settings& settings, std::string_view key, int value) { settings.set(std::string(key), value); }

}  // namespace sc

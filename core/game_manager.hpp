#pragma once
// The process-wide game state shared by every scene, and the integer keys
// kept in the settings store across runs.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/base/math.hpp"

namespace sc {

class Settings;

// Created on first use and kept for the whole process; never saved.
class GameManager {
public:
    // The one object, created with the initial values on the first call.
    static GameManager& Instance();

    // Tests only: puts every field back to its initial value, as if the
    // process had just started. Game code never calls this.
    static void reset_for_tests();

    std::int32_t snd = 0;           // number (1..10) of the last "well done" cue
    std::int32_t count = 0;         // main step counter of the current scene
    std::int32_t counter = 0;       // second step counter
    std::int32_t camera_count = 0;  // camera moves made so far
    // Building palette: index 0 is used while no colour is stored, 1..4 are the paint pots.
    std::array<Color, 5> clr{{
        {0.60784316f, 0.6f, 0.7137255f, 1},
        {0.60784316f, 0.6f, 0.7137255f, 1},
        {0.85882354f, 0.27058825f, 0.003921569f, 1},
        {0.3019608f, 0.69411767f, 0.49019608f, 1},
        {1, 1, 0.003921569f, 1},
    }};
    Color building_color{0, 0, 0, 0};  // colour picked from the paint pots
    std::int32_t lv = 0;            // job chosen on the level-select screen (1..3)

    // The palette colour for a stored "building_color" value. The value comes
    // from a file outside the game's control, so anything outside 0..4 gets
    // the default colour of index 0 instead of reading past the palette.
    Color palette(int index) const;

private:
    GameManager() = default;
};

// Keys of the settings store. An absent key reads 0.
inline constexpr const char* kLevel2Saves = "level2_saves";     // 1 = job 2 unlocked
inline constexpr const char* kLevel3Saves = "level3_saves";     // 1 = job 3 unlocked
inline constexpr const char* kBuildingColor = "building_color";  // palette index 1..4

int read_progress(const Settings& settings, std::string_view key);
void write_progress(Settings& settings, std::string_view key, int value);

}  // namespace sc

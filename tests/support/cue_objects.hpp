#pragma once
// The ten cue sets the "well done" cue plays ("greet"+N, "task"+N, "pr"+N),
// as objects of a fixture scene: a piece of its "objects" list, ending in a
// comma.

#include <string>

namespace sc::test {

inline std::string cue_objects() {
    std::string s;
    for (int i = 1; i <= 10; ++i) {
        std::string n = std::to_string(i);
        s += R"({"name": "greet)" + n + R"(", "audio": {}}, {"name": "task)" + n + R"(", "audio": {}}, )";
        s += R"({"name": "pr)" + n + R"(", "particles": {}}, )";
    }
    return s;
}

}  // namespace sc::test

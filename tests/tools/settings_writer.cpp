// A settings writer for the kill and twin tests (tests/tools/settings_stress.py):
//   settings_writer PATH KEY [COUNT]
// adds 1 to KEY, COUNT times (default: until killed), each a whole write of
// the settings file. Warnings go to standard error.

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/settings.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: settings_writer PATH KEY [COUNT]\n";
        return 2;
    }
    long count = -1;
    if (argc > 3) {
        auto [p, ec] = std::from_chars(argv[3], argv[3] + std::strlen(argv[3]), count);
        if (ec != std::errc()) return 2;
    }
    bool warned = false;
    sc::Settings s(argv[1], [&](const std::string& w) {
        warned = true;
        std::cerr << w << "\n";
    });
    for (long i = 0; count < 0 || i < count; ++i) s.set(argv[2], s.get(argv[2]) + 1);
    return warned ? 1 : 0;
}

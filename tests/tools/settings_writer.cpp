// A settings writer for the kill and twin tests (tests/tools/settings_stress.py):
//   settings_writer PATH KEY [COUNT [LOCK_WAIT]]
// adds 1 to KEY, COUNT times (-1, the default: until killed), each a whole
// write of the settings file, waiting LOCK_WAIT seconds for a lock another
// process holds (the store's default otherwise). Warnings go to standard error.

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/base/settings.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: settings_writer PATH KEY [COUNT [LOCK_WAIT]]\n";
        return 2;
    }
    long count = -1;
    double lock_wait = sc::Settings::kLockWait;
    if (argc > 3) {
        auto [p, ec] = std::from_chars(argv[3], argv[3] + std::strlen(argv[3]), count);
        if (ec != std::errc()) return 2;
    }
    if (argc > 4) {
        auto [p, ec] = std::from_chars(argv[4], argv[4] + std::strlen(argv[4]), lock_wait);
        if (ec != std::errc() || !(lock_wait >= 0)) return 2;
    }
    bool warned = false;
    {
        sc::Settings s(argv[1], [&](const std::string& w) {
            warned = true;
            std::cerr << w << "\n";
        });
        s.lock_wait = lock_wait;
        for (long i = 0; count < 0 || i < count; ++i) s.set(argv[2], s.get(argv[2]) + 1);
    }  // and what waited for the lock, written as the store closes
    return warned ? 1 : 0;
}

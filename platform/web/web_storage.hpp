#pragma once
// Keeps the settings file in the browser's persistent storage. The page
// mounts the IndexedDB file system at the settings folder and loads it
// before the game starts (pre.js); the settings store writes its file there
// atomically as on the desktop (temporary file, then rename), and after each
// frame in which a value changed this asks the page to copy the folder to
// IndexedDB. The page runs one copy at a time, one transaction each, so a
// reload keeps either the old file or the new one.

#include <map>
#include <string>

namespace sc {

class Settings;

class SettingsPersistence {
public:
    explicit SettingsPersistence(const Settings& settings);
    // Call after each frame: persists when a value changed since the last call.
    void after_frame();
    // How many times the storage was asked to persist.
    int requests() const { return requests_; }

private:
    const Settings& settings_;
    std::map<std::string, int> saved_;
    int requests_ = 0;
};

}  // namespace sc

#pragma once
// The key-value settings store of integers. An absent key reads 0. Every
// write reaches the file atomically (a temporary file is written, flushed
// and renamed over the old one), so a crash at any moment leaves either the
// old values or the new ones. Games writing one file take turns (a lock on
// its folder) and keep each other's keys: a write re-reads the file and
// replaces only the keys this game has set. A symbolic link is written
// through, to the file it names.
//
// A regular file that is not a settings file (not JSON, not an object,
// nested too deep, too large) gives a warning and the defaults, and is set
// aside as FILE.corrupt (FILE.corrupt.N when that is taken) rather than
// overwritten. A key whose value is not a 32-bit integer reads 0 with a
// warning and is kept in the file as it is; the other keys are used. A path
// that names a folder, a device or a pipe, or a file that cannot be read
// (permissions), is never opened for writing, moved or replaced: the game
// warns and keeps its values for the run only.

#include <functional>
#include <map>
#include <set>
#include <string>

namespace sc {

class Settings {
public:
    using Warn = std::function<void(const std::string&)>;

    // An empty path keeps the values in memory only.
    explicit Settings(std::string path = {}, Warn warn = {});

    int get(const std::string& key) const;
    void set(const std::string& key, int value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }

    const std::string& path() const { return path_; }
    const std::map<std::string, int>& values() const { return values_; }

    // The default file: $XDG_DATA_HOME/sitecrew/settings.json, else
    // $HOME/.local/share/sitecrew/settings.json; empty when neither is set.
    static std::string default_path();

private:
    void load();
    void save();
    void set_aside(const std::string& why);
    std::string path_;
    Warn warn_;
    bool persist_ = true;  // false when the file is not ours to write (see above)
    std::map<std::string, int> values_;
    std::map<std::string, std::string> others_;  // keys that are not integers, as JSON text
    std::set<std::string> changed_;              // keys this game has set
};

}  // namespace sc

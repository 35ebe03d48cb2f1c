#pragma once
// The key-value settings store of integers. An absent key reads 0. Every
// write reaches the file atomically (a temporary file is written, flushed
// and renamed over the old one), so a crash at any moment leaves either the
// old values or the new ones. A corrupt or unreadable file gives a warning
// and the defaults, and is set aside as FILE.corrupt (FILE.corrupt.N when
// that is taken) rather than overwritten.

#include <functional>
#include <map>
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
    std::string path_;
    Warn warn_;
    bool persist_ = true;  // false once a bad file could not be set aside
    std::map<std::string, int> values_;
};

}  // namespace sc

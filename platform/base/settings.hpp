#pragma once
// The key-value settings store of integers. An absent key reads 0. Every
// write reaches the file atomically (a temporary file is written, flushed
// and renamed over the old one), so a crash at any moment leaves either the
// old values or the new ones; the file keeps its permissions. Games writing
// one file take turns and keep each other's keys: a write takes the file's
// lock (SettingsLock), re-reads the file and replaces only the keys this game
// has set. A symbolic link is written through, to the file it names.
//
// Nothing is ever written without the lock. While another process holds it
// (a game that is stopped, say), a change waits for it a moment, then is kept
// with a warning that names that process; it is written at the next change
// once the lock is free, and at the latest when the store closes. A lock whose
// holder has ended, however it ended, is free at once.
//
// A regular file that is not a settings file (not JSON, not an object,
// nested too deep, too large) gives a warning and the defaults, and is set
// aside as FILE.corrupt (FILE.corrupt.N when that is taken) rather than
// overwritten. A key whose value is not a 32-bit integer reads 0 with a
// warning and is kept in the file as it is; the other keys are used. A path
// that names a folder, a device or a pipe, or a file that cannot be read
// (permissions), is never opened for writing, moved or replaced: the game
// warns and keeps its values for the run only. So is a file that is
// read-only, at the first change.

#include <functional>
#include <map>
#include <set>
#include <string>

namespace sc {

// The lock every writer of a settings file takes for the length of one
// write: a record lock on FILE.lock beside it, which the system lets go of
// when its holder ends, whether it quits, crashes or is killed.
class SettingsLock {
public:
    // Tries to take the lock of `file` for up to `wait` seconds.
    SettingsLock(const std::string& file, double wait);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    bool locked() const { return fd_ >= 0 && locked_; }
    // When not taken: the process that holds it ("process 123 (sitecrew)"),
    // or why it could not be tried at all (error() not empty).
    const std::string& holder() const { return holder_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    std::string holder_, error_;
};

class Settings {
public:
    using Warn = std::function<void(const std::string&)>;
    // How long a change waits for a lock that another process holds.
    static constexpr double kLockWait = 1.0;

    // An empty path keeps the values in memory only.
    explicit Settings(std::string path = {}, Warn warn = {});
    // Writes the changes still waiting for the lock (waiting lock_wait for it),
    // as does replacing the store with another.
    ~Settings();
    Settings(Settings&& other) noexcept { *this = std::move(other); }
    Settings& operator=(Settings&& other) noexcept;

    int get(const std::string& key) const;
    void set(const std::string& key, int value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }

    const std::string& path() const { return path_; }
    // Changes not in the file yet: another process holds its lock.
    bool waiting() const { return waiting_; }
    // Seconds a change waits for the lock before it is kept for later.
    double lock_wait = kLockWait;
    const std::map<std::string, int>& values() const { return values_; }

    // The default file: $XDG_DATA_HOME/sitecrew/settings.json, else
    // $HOME/.local/share/sitecrew/settings.json; empty when neither is set.
    static std::string default_path();

private:
    void load();
    void save(double wait);
    void finish();
    void set_aside(const std::string& why);
    std::string path_;
    Warn warn_;
    bool persist_ = true;  // false when the file is not ours to write (see above)
    bool waiting_ = false; // changes kept until the lock is free
    std::string held_by_;  // who held it, while waiting
    std::map<std::string, int> values_;
    std::map<std::string, std::string> others_;  // keys that are not integers, as JSON text
    std::set<std::string> changed_;              // keys this game has set
};

}  // namespace sc

#include "platform/base/settings.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace sc {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxDepth = 32;              // a settings file is one flat object
constexpr off_t kMaxBytes = 1 << 20;       // far beyond any real settings file
constexpr int kMaxLinks = 40;

// A regular file that is not a settings file: set aside.
struct BadFile {
    std::string why;
};
// Something that cannot be read as a file at all: left alone.
struct Unusable {
    std::string why;
};

std::string errno_text(int e) { return std::strerror(e); }

const char* kind_of(mode_t m) {
    if (S_ISDIR(m)) return "a folder";
    if (S_ISFIFO(m)) return "a pipe";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    if (S_ISSOCK(m)) return "a socket";
    return "not a regular file";
}

bool fits_int(const nlohmann::json& v) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(INT_MAX);
    return v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
}

// The text of the settings file; nullopt when there is none. Never opens
// anything but a regular file, and never blocks on one that is not (a pipe).
std::optional<std::string> read_file(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw Unusable{"cannot be checked (" + errno_text(errno) + ")"};
    }
    if (!S_ISREG(st.st_mode)) throw Unusable{std::string("is ") + kind_of(st.st_mode) + ", not a settings file"};
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw Unusable{"cannot be read (" + errno_text(errno) + ")"};
    }
    std::string text;
    int err = 0;
    if (::fstat(fd, &st) != 0) err = errno;
    else if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Unusable{std::string("is ") + kind_of(st.st_mode) + ", not a settings file"};
    } else if (st.st_size > kMaxBytes) {
        ::close(fd);
        throw BadFile{"is too large for a settings file (" + std::to_string(st.st_size) + " bytes)"};
    }
    char buf[8192];
    while (!err) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        else if (n == 0) break;
        else if (text.append(buf, size_t(n)).size() > size_t(kMaxBytes)) {
            ::close(fd);
            throw BadFile{"is too large for a settings file"};
        }
    }
    ::close(fd);
    if (err) throw Unusable{"cannot be read (" + errno_text(err) + ")"};
    return text;
}

struct Parsed {
    std::map<std::string, int> values;
    std::map<std::string, std::string> others;  // entries that are not integers, as JSON text
};

Parsed parse_settings(const std::string& text) {
    nlohmann::json doc;
    try {
        // Depth is checked as the parser goes, so a deep file costs no deep recursion.
        doc = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxDepth) throw BadFile{"is nested more than " + std::to_string(kMaxDepth) + " deep"};
            return true;
        });
    } catch (const nlohmann::json::exception& e) {
        // Also a number too large to read (out_of_range), not only bad syntax.
        throw BadFile{std::string("is not valid JSON (") + e.what() + ")"};
    }
    if (!doc.is_object()) throw BadFile{"is not a JSON object"};
    Parsed p;
    for (auto& [key, v] : doc.items()) {
        if (fits_int(v)) p.values[key] = v.get<int>();
        else p.others[key] = v.dump();
    }
    return p;
}

// Where a write to `path` lands: through any symbolic links to the file they name.
fs::path write_target(const fs::path& path) {
    fs::path p = path;
    std::error_code ec;
    for (int i = 0; i < kMaxLinks && fs::is_symlink(fs::symlink_status(p, ec)); ++i) {
        fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

// Makes the rename that just happened in `dir` durable.
void sync_dir(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Who holds a lock: "process 123 (sitecrew)", the name where the system tells it.
std::string process_text(pid_t pid) {
    std::string text = "process " + std::to_string(pid);
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (comm && std::getline(comm, name) && !name.empty()) text += " (" + name + ")";
    return text;
}

}  // namespace

SettingsLock::SettingsLock(const std::string& file, double wait) {
    const std::string name = file + ".lock";
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = "cannot open its lock " + name + " (" + errno_text(errno) + ")";
        return;
    }
    // Byte 0 is the lock itself. Byte 1 is held, shared, by the writers
    // waiting for it; a writer coming back for it gives way to them first,
    // so that one writing again and again does not keep it from the others.
    auto byte = [](short type, off_t at) {
        struct flock f {};
        f.l_type = type;
        f.l_whence = SEEK_SET;
        f.l_start = at;
        f.l_len = 1;
        return f;
    };
    // Short naps at first: another game's write takes a few milliseconds.
    double slept = 0;
    useconds_t nap = 500;
    auto doze = [&] {
        ::usleep(nap);
        slept += double(nap) / 1e6;
        nap = std::min<useconds_t>(nap * 3 / 2, 5000);
    };
    for (struct flock w = byte(F_WRLCK, 1); slept < wait; w = byte(F_WRLCK, 1)) {
        if (::fcntl(fd_, F_GETLK, &w) != 0 || w.l_type == F_UNLCK) break;
        doze();
    }
    bool queued = false;
    for (;;) {
        struct flock want = byte(F_WRLCK, 0);
        if (::fcntl(fd_, F_SETLK, &want) == 0) {
            locked_ = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno != EACCES && errno != EAGAIN) {
            error_ = "cannot take its lock " + name + " (" + errno_text(errno) + ")";
            break;
        }
        if (slept >= wait) break;
        if (!queued) {
            struct flock q = byte(F_RDLCK, 1);
            queued = ::fcntl(fd_, F_SETLK, &q) == 0;
        }
        doze();
    }
    if (queued) {
        struct flock q = byte(F_UNLCK, 1);
        ::fcntl(fd_, F_SETLK, &q);
    }
    if (locked_ || !error_.empty()) return;
    struct flock held = byte(F_WRLCK, 0);
    if (::fcntl(fd_, F_GETLK, &held) == 0 && held.l_type != F_UNLCK && held.l_pid > 0)
        holder_ = process_text(held.l_pid);
    else
        holder_ = "another process";
}

SettingsLock::~SettingsLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

Settings::Settings(std::string path, Warn warn) : path_(std::move(path)), warn_(std::move(warn)) {
    if (!warn_) warn_ = [](const std::string& m) { std::cerr << m << '\n'; };
    if (!path_.empty()) load();
}

Settings::~Settings() { finish(); }

Settings& Settings::operator=(Settings&& other) noexcept {
    if (this == &other) return *this;
    finish();
    path_ = std::move(other.path_);
    warn_ = std::move(other.warn_);
    persist_ = other.persist_;
    lock_wait = other.lock_wait;
    waiting_ = std::exchange(other.waiting_, false);
    held_by_ = std::move(other.held_by_);
    values_ = std::move(other.values_);
    others_ = std::move(other.others_);
    changed_ = std::move(other.changed_);
    return *this;
}

void Settings::finish() {
    if (!waiting_ || !persist_) return;
    save(lock_wait);
    if (waiting_)
        warn_("settings: " + path_ + ": " + held_by_ +
              " still holds its lock, so the changes of this run that waited for it are not saved");
}

int Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Settings::set(const std::string& key, int value) {
    values_[key] = value;
    changed_.insert(key);
    others_.erase(key);
    // While a change waits for the lock, the next ones try it once, not waiting again.
    if (!path_.empty() && persist_) save(waiting_ ? 0 : lock_wait);
}

std::string Settings::default_path() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the base directory rules say.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "sitecrew" / "settings.json").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "sitecrew" / "settings.json").string();
    return {};
}

void Settings::load() {
    // Only PATH counts: a temporary file left by a crash before its rename is
    // an unfinished write and the old PATH is still the truth.
    std::optional<std::string> text;
    try {
        text = read_file(path_);
    } catch (const Unusable& u) {
        // Not ours to replace or move: keep the values for this run.
        persist_ = false;
        warn_("settings: " + path_ + " " + u.why + "; using defaults, and changes are kept for this run only");
        return;
    } catch (const BadFile& bad) {
        set_aside(bad.why);
        return;
    }
    if (!text) return;
    try {
        Parsed p = parse_settings(*text);
        values_ = std::move(p.values);
        others_ = std::move(p.others);
        if (!others_.empty()) {
            std::string keys;
            for (auto& [k, v] : others_) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
            warn_("settings: " + path_ + ": " + keys + (others_.size() == 1 ? " is" : " are") +
                  " not a 32-bit integer and reads 0 (kept in the file as it is); the other keys are used");
        }
    } catch (const BadFile& bad) {
        set_aside(bad.why);
    }
}

void Settings::set_aside(const std::string& why) {
    // Never over an earlier bad file: each one is kept.
    std::error_code ec;
    std::string aside = path_ + ".corrupt";
    for (int n = 1; fs::symlink_status(aside, ec).type() != fs::file_type::not_found && n < 1000; ++n)
        aside = path_ + ".corrupt." + std::to_string(n);
    std::string msg = "settings: " + path_ + " " + why + "; using defaults";
    fs::rename(path_, aside, ec);
    if (ec) {
        // Writing now would destroy the only copy: stay in memory this run.
        persist_ = false;
        msg += "; could not move it to " + aside + " (" + ec.message() + "), so changes are not saved this run";
    } else {
        msg += "; the bad file is kept as " + aside;
    }
    values_.clear();
    others_.clear();
    warn_(msg);
}

void Settings::save(double wait) {
    fs::path target = write_target(path_);
    std::string tmp;
    int fd = -1;
    auto fail = [&](const std::string& what) {
        if (fd >= 0) ::close(fd);
        if (!tmp.empty()) ::unlink(tmp.c_str());  // only the file this write made
        waiting_ = false;
        warn_("settings: cannot write " + path_ + ": " + what + "; the change is kept for this run only");
    };

    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail("cannot create " + target.parent_path().string() + ": " + ec.message());
    }

    SettingsLock lock(target.string(), wait);
    if (!lock.locked()) {
        if (!lock.error().empty()) return fail(lock.error());
        if (!waiting_ || held_by_ != lock.holder())
            warn_("settings: " + path_ + " is being written by " + lock.holder() +
                  ", which holds its lock (a game that is stopped?); the change is kept and written once the lock "
                  "is free");
        waiting_ = true;
        held_by_ = lock.holder();
        return;
    }
    waiting_ = false;

    // A file the family made read-only stays as it is; one that keeps its
    // values to its owner stays so.
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (exists && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        persist_ = false;
        warn_("settings: " + path_ + " is read-only: it is left as it is, and changes are kept for this run only");
        return;
    }

    // Another game may have written since: its keys stay, this game's changes win.
    try {
        if (auto text = read_file(target.string())) {
            Parsed now = parse_settings(*text);
            for (auto& [k, v] : now.values)
                if (!changed_.count(k)) values_[k] = v;
            for (auto& [k, v] : now.others)
                if (!changed_.count(k)) others_[k] = v;
        }
    } catch (const Unusable& u) {
        return fail(target.string() + " " + u.why);
    } catch (const BadFile&) {
        // Damaged since it was read: the values of this run replace it.
    }

    std::string text;
    try {
        nlohmann::json doc = nlohmann::json::object();
        for (auto& [k, v] : others_) doc[k] = nlohmann::json::parse(v);
        for (auto& [k, v] : values_) doc[k] = v;
        text = doc.dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }

    // Under the lock one temporary name serves every writer, and a crash
    // leaves at most that one behind (made afresh here, whatever it was).
    tmp = target.string() + ".tmp";
    ::unlink(tmp.c_str());
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::string why = tmp + ": " + errno_text(errno);
        tmp.clear();  // not made by this write
        return fail(why);
    }
    if (exists && ::fchmod(fd, st.st_mode & 07777) != 0)
        return fail("cannot give " + tmp + " the permissions of the file: " + errno_text(errno));
    int err = 0;
    for (size_t done = 0; done < text.size() && !err;) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        else done += size_t(n);
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    fd = -1;
    if (err) return fail(tmp + ": " + errno_text(err));

    fs::rename(tmp, target, ec);
    if (ec) return fail("cannot rename " + tmp + ": " + ec.message());
    sync_dir(target.parent_path());
}

}  // namespace sc

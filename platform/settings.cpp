/*
 * Loads a flat JSON object of integers into memory at construction and writes the whole map back
 * on a set. Reading is all or nothing: parse_settings throws BadFile at the first problem, and
 * load catches it, moves the file aside and starts empty. Saving fills a temporary file beside the
 * target, syncs it, renames it over the target and then syncs the folder. Read and write failures
 * go to the warn callback, and the values in memory stay usable.
 */
#include "platform/settings.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace sc {

namespace fs = std::filesystem;

namespace {

// Thrown by parse_settings and caught in load; why follows the path in the warning, so it begins
// with a verb.
struct BadFile {
    std::string why;
};

// The whole file as integer values, or BadFile saying what is wrong with it.
std::map<std::string, int> parse_settings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BadFile{std::string("cannot be read: ") + std::strerror(errno)};
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw BadFile{"cannot be read"};

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw BadFile{std::string("is not valid JSON (") + e.what() + ")"};
    }
    if (!doc.is_object()) throw BadFile{"is not a JSON object"};

    std::map<std::string, int> values;
    for (auto& [key, v] : doc.items()) {
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // is checked in its own type before narrowing: 2147483647 fits, 2147483648 does not, and
        // 1.0 is a float and is refused.
        bool fits = (v.is_number_integer() && v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(INT_MAX)) ||
                    (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= INT_MIN &&
                     v.get<int64_t>() <= INT_MAX);
        if (!fits) throw BadFile{"has a value for \"" + key + "\" that is not a 32-bit integer: " + v.dump()};
        values[key] = v.get<int>();
    }
    return values;
}

// Makes the rename that just happened in `dir` durable.
void sync_dir(const fs::path& dir) {
    // A bare file name has an empty parent path, which means the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Settings::Settings(std::string path, Warn warn) : path_(std::move(path)), warn_(std::move(warn)) {
    // Must come before load, which may warn: calling an empty std::function throws.
    if (!warn_) warn_ = [](const std::string& m) { std::cerr << m << '\n'; };
    if (!path_.empty()) load();
}

int Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Settings::set(const std::string& key, int value) {
    // Memory changes first, so get returns the new value even when the write fails.
    values_[key] = value;
    if (!path_.empty() && persist_) save();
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
    // Only PATH counts: a PATH.tmp left by a crash before its rename is an
    // unfinished write and the old PATH is still the truth.
    std::error_code ec;
    // A missing file is an ordinary first run and stays silent.
    if (!fs::exists(path_, ec)) {
        if (ec) warn_("settings: cannot check " + path_ + ": " + ec.message() + "; using defaults");
        return;
    }
    try {
        values_ = parse_settings(path_);
        return;
    } catch (const BadFile& bad) {
        // Never over an earlier bad file: each one is kept.
        std::string aside = path_ + ".corrupt";
        // With .corrupt and .corrupt.1 taken, this settles on .corrupt.2.
        for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n) aside = path_ + ".corrupt." + std::to_string(n);
        std::string msg = "settings: " + path_ + " " + bad.why + "; using defaults";
        fs::rename(path_, aside, ec);
        if (ec) {
            // Writing now would destroy the only copy: stay in memory this run.
            persist_ = false;
            msg += "; could not move it to " + aside + " (" + ec.message() + "), so changes are not saved this run";
        } else {
            msg += "; the bad file is kept as " + aside;
        }
        values_.clear();
        warn_(msg);
    }
}

void Settings::save() {
    fs::path target(path_);
    std::string tmp = path_ + ".tmp";
    // Drops the partial temporary file; the target and values_ stay as they are.
    auto fail = [&](const std::string& what) {
        std::remove(tmp.c_str());
        warn_("settings: cannot write " + path_ + ": " + what + "; the change is kept for this run only");
    };

    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail("cannot create " + target.parent_path().string() + ": " + ec.message());
    }

    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) doc[k] = v;
    std::string text = doc.dump(2) + "\n";

    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return fail(tmp + ": " + std::strerror(errno));
    // Holds the first error only. A failed step skips the later ones, but fclose still runs to
    // release the handle.
    int err = 0;
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0 ||
        ::fsync(::fileno(f)) != 0)
        err = errno;
    if (std::fclose(f) != 0 && !err) err = errno;
    if (err) return fail(tmp + ": " + std::strerror(err));

    // The data is synced by now, so the new name cannot point at unwritten contents after a crash.
    fs::rename(tmp, target, ec);
    if (ec) return fail("cannot rename " + tmp + ": " + ec.message());
    sync_dir(target.parent_path());
}

}  // namespace sc

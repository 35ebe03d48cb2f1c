/*
 * Works out a screenshot's path in two steps. The folder comes first, from the environment lookup
 * and the desktop's settings file, and then a free file name in it is found by asking the disk.
 * Nothing is created here, so a returned name stays free only until something writes to it.
 */
#include "platform/window/shot_folder.hpp"

#include <filesystem>
#include <fstream>

namespace sc {

namespace fs = std::filesystem;

namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs; empty when not set there.
std::string from_user_dirs(const fs::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() < 2 || v.front() != '"' || v.back() != '"') continue;
        v = v.substr(1, v.size() - 2);
        // Cuts the five characters of "$HOME" and puts the home path there: "$HOME/Shots" with
        // home /home/u gives /home/u/Shots.
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        else if (v.empty() || v.front() != '/') continue;  // only these two forms are allowed
        // No break here, so the last usable line in the file wins.
        found = v;
    }
    // A pictures folder set to the home folder itself means "none".
    auto bare = [](std::string p) {
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        return p;
    };
    // Trailing slashes are dropped first, so "$HOME/" also counts as home, and the caller goes on
    // to try Pictures.
    if (!found.empty() && bare(found) == bare(home)) return {};
    return found;
}

}  // namespace

std::string pictures_folder(const EnvLookup& env) {
    const char* h = env("HOME");
    std::string home = h && *h ? h : "";
    if (home.empty()) return ".";
    const char* config = env("XDG_CONFIG_HOME");
    fs::path config_dir = config && *config && fs::path(config).is_absolute() ? fs::path(config) : fs::path(home) / ".config";
    std::error_code ec;
    std::string dir = from_user_dirs(config_dir / "user-dirs.dirs", home);
    if (!dir.empty() && fs::is_directory(dir, ec)) return dir;
    if (fs::is_directory(fs::path(home) / "Pictures", ec)) return (fs::path(home) / "Pictures").string();
    return home;
}

std::string new_shot_path(const std::string& folder, const std::string& stamp) {
    std::error_code ec;
    fs::path base = fs::path(folder) / ("sitecrew-" + stamp);
    fs::path p = base.string() + ".png";
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int n = 2; fs::symlink_status(p, ec).type() != fs::file_type::not_found && n < 100000; ++n)
        p = base.string() + "-" + std::to_string(n) + ".png";
    return p.string();
}

}  // namespace sc

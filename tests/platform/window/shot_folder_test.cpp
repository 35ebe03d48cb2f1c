// Window screenshots go to the pictures folder under names of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "platform/window/shot_folder.hpp"

namespace sc {
namespace {

namespace fs = std::filesystem;

// Gives each test a home folder of its own on disk and a made-up environment in env, so results
// don't depend on the real user's HOME.
struct ShotFolder : ::testing::Test {
    ShotFolder() {
        // The process id keeps test programs running side by side apart; remove_all clears what an
        // aborted run with the same id left.
        home = fs::temp_directory_path() / ("sitecrew-shots-" + std::to_string(::getpid()));
        fs::remove_all(home);
        // std::ofstream makes no folders, so .config has to exist before a test writes
        // user-dirs.dirs.
        fs::create_directories(home / ".config");
        env["HOME"] = home.string();
    }
    ~ShotFolder() override { fs::remove_all(home); }
    std::string folder() {
        // Answers like getenv, with null for an unset name. count comes first because env[n] alone
        // would insert an entry.
        return pictures_folder([this](const char* n) { return env.count(n) ? env[n].c_str() : nullptr; });
    }
    fs::path home;
    std::map<std::string, std::string> env;
};

TEST_F(ShotFolder, ThePicturesFolderOfTheUserDirsThenPicturesThenHome) {
    EXPECT_EQ(folder(), home.string());
    fs::create_directories(home / "Pictures");
    EXPECT_EQ(folder(), (home / "Pictures").string());
    fs::create_directories(home / "Bilder");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# made by xdg-user-dirs-update\n"
                                                          "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(folder(), (home / "Bilder").string());
    // Opening the file truncates it, so the Bilder line is gone. An entry naming the home folder
    // itself is passed over for Pictures.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";  // switched off
    EXPECT_EQ(folder(), (home / "Pictures").string());
    env.erase("HOME");
    EXPECT_EQ(folder(), ".");
}

TEST_F(ShotFolder, ASecondShotInTheSameSecondGetsANameOfItsOwn) {
    std::string dir = home.string();
    std::string first = new_shot_path(dir, "20240101-120000");
    EXPECT_EQ(first, (home / "sitecrew-20240101-120000.png").string());
    // Writing the file takes the name on disk, so the same stamp next yields -2, and -3 once that
    // exists too.
    std::ofstream(first) << "png";
    std::string second = new_shot_path(dir, "20240101-120000");
    EXPECT_EQ(second, (home / "sitecrew-20240101-120000-2.png").string());
    std::ofstream(second) << "png";
    EXPECT_EQ(new_shot_path(dir, "20240101-120000"), (home / "sitecrew-20240101-120000-3.png").string());
}

}  // namespace
}  // namespace sc

// The window build writes the debug log to standard error only when asked
// (--verbose): scene 11's scrolling sky writes a line every frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace sc {
namespace {

namespace fs = std::filesystem;

// Runs the game in a window for 30 frames on scene 11 and returns its standard error.
std::string window_run(const std::string& extra) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    fs::path dir = fs::temp_directory_path() / ("sitecrew-log-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string err = (dir / "err.txt").string();
    std::string cmd = std::string("'") + SC_SITECREW + "' --scene scene11 --frames 30 --settings '" +
                      (dir / "settings.json").string() + "' " + extra + " > /dev/null 2> '" + err + "'";
    const int status = std::system(cmd.c_str());
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    fs::remove_all(dir);
    EXPECT_EQ(status, 0) << text.str();
    return text.str();
}

TEST(WindowLog, TheDebugLogReachesStandardErrorOnlyWithVerbose) {
    const std::string quiet = window_run("");
    EXPECT_EQ(quiet.find("X1 :"), std::string::npos) << quiet.substr(0, 2000);
    EXPECT_EQ(quiet.find("num"), std::string::npos);
    const std::string verbose = window_run("--verbose");
    EXPECT_NE(verbose.find("\nX1 :"), std::string::npos) << verbose.substr(0, 2000);
    EXPECT_NE(verbose.find("num"), std::string::npos);
}

}  // namespace
}  // namespace sc

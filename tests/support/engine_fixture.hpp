#pragma once
// An engine with in-memory settings, for tests that drive objects directly or
// load small fixture scenes. Its registry and its sounds' channels are the
// test program's (fixture_registry(): empty for the platform's tests, which
// add what they load, and every game behaviour for the others).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/engine/engine.hpp"
#include "platform/engine/registry.hpp"

namespace sc::test {

inline constexpr float kFrame = 1.0f / 60;

// The behaviour classes every fixture engine of this test program knows,
// and the names of its sounds' channels.
Registry fixture_registry();
const SoundChannels& fixture_sound_channels();

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : registry(fixture_registry()), engine(config(), log, settings, registry) {}
    // The fixture scenes' folder goes with the test that wrote it.
    ~EngineTest() override {
        std::error_code ignored;
        if (!fixture_engine_dir_.empty()) std::filesystem::remove_all(fixture_engine_dir_, ignored);
    }

    static EngineConfig config() {
        EngineConfig c;
        c.data_dir = SC_TEST_DIR "/../data";
        c.sound_channels = fixture_sound_channels();
        return c;
    }

    // Runs n frames of dt seconds.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    // Runs frames of dt until at least `s` seconds of game time have passed.
    void seconds(float s, float dt = kFrame) {
        int n = int(s / dt + 0.5f);
        frames(n, dt);
    }

    // Writes a fixture scene file and loads it: `json` is the whole file.
    bool load_fixture(const std::string& name, const std::string& json) {
        write_fixture_file(name + ".json", json);
        return engine.load_scene_now_from(fixture_dir(), name);
    }
    // Writes a file beside the fixture scenes (a shared file they include):
    // `path` is relative to the fixture's scenes folder.
    void write_fixture_file(const std::string& path, const std::string& json) {
        namespace fs = std::filesystem;
        fs::path file = fs::path(fixture_dir()) / "scenes" / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // The data folder of the fixture scenes.
    std::string fixture_dir() {
        namespace fs = std::filesystem;
        if (fixture_engine_dir_.empty())
            fixture_engine_dir_ = (fs::temp_directory_path() / ("sitecrew-fixture-" + std::to_string(::getpid()))).string();
        return fixture_engine_dir_;
    }

    Log log;
    Settings settings;
    Registry registry;
    Engine engine;

private:
    std::string fixture_engine_dir_;
};

// Each coordinate of `a` within `tol` of `b`'s.
inline void expect_near(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace sc::test

#pragma once
// The whole game (offline ads, settings in memory) driven in-process by the
// automation driver, for the menu and level-select tests. The data folder
// holds the real "mainmenu" and "scene1" files and nothing else, so a job
// scene asked for fails to load cleanly and the tests check the request.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "ads/zelo_ads_manager.hpp"
#include "app/automation.hpp"
#include "app/game.hpp"
#include "core/game_manager.hpp"
#include "core/sprite_button.hpp"
#include "platform/base/ease.hpp"
#include "platform/engine/tween.hpp"

namespace sc {
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace sc

namespace sc::test {

class FrontTest : public ::testing::Test {
protected:
    FrontTest() {
        GameManager::reset_for_tests();
        ZeloAdsManager::reset_for_tests();
        game = std::make_unique<Game>(options());
    }
    ~FrontTest() override {
        driver.reset();
        game.reset();
        ZeloAdsManager::reset_for_tests();
        GameManager::reset_for_tests();
    }

    // A fresh run of the game: new process-wide state, nothing stored.
    void restart() {
        driver.reset();
        game.reset();
        GameManager::reset_for_tests();
        ZeloAdsManager::reset_for_tests();
        game = std::make_unique<Game>(options());
    }

    static GameOptions options() {
        namespace fs = std::filesystem;
        // One copy for the process, removed when it ends.
        struct Folder {
            std::string path;
            ~Folder() {
                std::error_code ignored;
                fs::remove_all(path, ignored);
            }
        };
        static const Folder dir = [] {
            fs::path d = fs::temp_directory_path() / ("sitecrew-front-" + std::to_string(::getpid()));
            fs::create_directories(d / "scenes");
            for (const char* scene : {"mainmenu.json", "scene1.json"})
                fs::copy_file(fs::path(SC_TEST_DIR) / ".." / "data" / "scenes" / scene, d / "scenes" / scene,
                              fs::copy_options::overwrite_existing);
            return Folder{d.string()};
        }();
        GameOptions o;
        o.data_dir = dir.path;
        return o;
    }

    // Loads a scene of the real data and drives it at `fps` frames a second.
    void open(const std::string& scene, float fps = 60) {
        ASSERT_TRUE(game->engine.load_scene_now(scene)) << game->engine.last_load_error();
        driver = std::make_unique<Automation>(game->engine, out, err, 1.0f / fps);
    }
    // Runs automation commands; each must succeed.
    void run(std::initializer_list<std::string> lines) {
        for (const std::string& l : lines) ASSERT_TRUE(driver->command(l)) << l << ": " << err.str();
    }

    Engine& engine() { return game->engine; }
    GameObject& obj(const char* name) {
        GameObject* o = game->engine.find(name);
        if (!o) throw std::runtime_error(std::string("no object ") + name);
        return *o;
    }
    bool button_on(const char* name) { return obj(name).get_behaviour<SpriteButton>()->enabled(); }
    float alpha(const char* name) { return obj(name).sprite().color.a; }
    int logged(const std::string& line) {
        const auto& ls = game->engine.log().lines();
        return int(std::count(ls.begin(), ls.end(), line));
    }
    int ad_calls(const std::string& kind) {
        const auto& cs = game->display_ads.calls;
        return int(std::count_if(cs.begin(), cs.end(), [&](const AdCall& c) { return c.kind == kind; }));
    }

    // The one tween running on an object.
    const Tween& tween_on(const char* name) {
        auto ts = game->engine.tweens().tweens_of(obj(name));
        if (ts.size() != 1)
            throw std::runtime_error(std::string(name) + " has " + std::to_string(ts.size()) + " tweens, not 1");
        return *ts.front();
    }
    // Where a tween from `from` to `to` over `duration` with `e` stands after `elapsed`.
    static Vec3 along(Vec3 from, Vec3 to, EaseFn e, float elapsed, float duration) {
        return from + (to - from) * e(elapsed / duration);
    }
    static void expect_near(Vec3 got, Vec3 want, const char* what) {
        constexpr float tol = 1e-3f;
        EXPECT_NEAR(got.x, want.x, tol) << what;
        EXPECT_NEAR(got.y, want.y, tol) << what;
        EXPECT_NEAR(got.z, want.z, tol) << what;
    }

    std::unique_ptr<Game> game;
    std::ostringstream out, err;
    std::unique_ptr<Automation> driver;
};

}  // namespace sc::test

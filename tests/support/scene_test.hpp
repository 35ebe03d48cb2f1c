#pragma once
// A play scene loaded from its real scene data and driven through the
// automation driver, for the cases a playthrough does not reach.
//
//   class Scene7Test : public test::SceneTest {
//   protected:
//       Scene7Test() : SceneTest("scene7") {}
//   };
//   TEST_F(Scene7Test, ...) { run({"press crain_btn", "wait 1"}); EXPECT_TRUE(logged("tryed")); }

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "ads/zelo_ads_manager.hpp"
#include "app/automation.hpp"
#include "core/game_manager.hpp"
#include "support/engine_fixture.hpp"

namespace sc::test {

class SceneTest : public EngineTest {
protected:
    explicit SceneTest(std::string scene) : scene_(std::move(scene)) {}

    void SetUp() override {
        GameManager::reset_for_tests();
        ZeloAdsManager::reset_for_tests();
        ASSERT_TRUE(engine.load_scene_now(scene_)) << engine.last_load_error();
        driver = std::make_unique<Automation>(engine, out, err);
    }

    // Runs automation commands; each must succeed.
    void run(std::initializer_list<std::string> commands) {
        for (const std::string& c : commands) ASSERT_TRUE(driver->command(c)) << c << ": " << err.str();
    }

    GameObject& obj(const std::string& name) {
        GameObject* o = engine.find(name);
        if (!o) throw std::runtime_error("no object \"" + name + "\" in " + scene_);
        return *o;
    }
    float alpha(const std::string& name) { return obj(name).sprite().color.a; }
    bool button_on(const std::string& name) { return obj(name).find_behaviour("SpriteButton")->enabled(); }
    bool playing(const std::string& name) { return obj(name).audio().playing; }
    int count_logged(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log.lines()) n += l == line;
        return n;
    }
    bool logged(const std::string& line) const { return count_logged(line) > 0; }
    void expect_no_errors() const {
        for (const std::string& l : log.lines()) EXPECT_NE(l.rfind("error", 0), 0u) << l;
    }

    std::ostringstream out, err;
    std::unique_ptr<Automation> driver;

private:
    std::string scene_;
};

}  // namespace sc::test

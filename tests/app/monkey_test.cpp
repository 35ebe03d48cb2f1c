// The monkey: a seed is one run, its script replays it exactly, and it stops
// at the first fault saying which event it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "ads/zelo_ads_manager.hpp"
#include "app/automation.hpp"
#include "app/monkey.hpp"
#include "core/game_manager.hpp"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

struct MonkeyTest : ::testing::Test {
    // The directory carries the process id, so test processes running side by side don't write
    // into each other's files. Tests in one process reuse the same path, which works because the
    // destructor removes the whole tree after each test.
    MonkeyTest() {
        dir = fs::temp_directory_path() / ("sitecrew-monkey-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~MonkeyTest() override { fs::remove_all(dir); }

    // The state of every object, as dump prints it.
    static std::string state(Game& g) {
        std::string s;
        for (auto& o : g.engine.objects()) s += Automation::dump(g.engine, *o) + "\n";
        return s;
    }
    // A fresh game playing `script` from the start of `scene`.
    std::unique_ptr<Game> replay(const GameOptions& go, const std::string& scene, const std::string& script,
                                 int* rc) {
        // Both managers are reset before the new Game is built, so values left by the earlier run
        // cannot change how the replay goes.
        GameManager::reset_for_tests();
        ZeloAdsManager::reset_for_tests();
        auto g = std::make_unique<Game>(go);
        EXPECT_TRUE(g->engine.load_scene_now(scene));
        std::ostringstream out, err;
        Automation driver(g->engine, out, err);
        std::ifstream in(script);
        *rc = driver.run(in);
        return g;
    }

    fs::path dir;
};

TEST_F(MonkeyTest, ASeedIsOneRunAndItsScriptReplaysItExactly) {
    GameOptions go;
    go.seed = 11;
    std::string first_state, first_log;
    // Both runs use the same script path, so the replay further down reads what is there after the
    // second run. The state must agree across both runs and the replay; the log kept from the
    // first run is compared with the replay's.
    for (int run = 0; run < 2; ++run) {
        MonkeyOptions mo;
        mo.events = 400;
        mo.seed = 11;
        mo.scene = "scene2";
        mo.script_path = (dir / "run.sc").string();
        std::ostringstream err;
        Monkey m(go, mo, err);
        ASSERT_TRUE(m.run()) << err.str();
        std::string s = state(m.game());
        std::string log;
        for (auto& l : m.game().engine.log().lines()) log += l + "\n";
        if (run == 0) {
            first_state = s;
            first_log = log;
        } else {
            EXPECT_EQ(s, first_state) << "the same seed, the same run";
        }
    }
    int rc = 0;
    auto g = replay(go, "scene2", (dir / "run.sc").string(), &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(state(*g), first_state);
    std::string log;
    for (auto& l : g->engine.log().lines()) log += l + "\n";
    EXPECT_EQ(log, first_log);
}

TEST_F(MonkeyTest, StopsAtTheFirstFaultNamingSeedSceneAndEvent) {
    // The demo scene with a button whose operation does not exist.
    fs::create_directories(dir / "data" / "scenes");
    std::ifstream in(Game::default_data_dir() + "/scenes/demo.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    size_t at = json.find("\"op\": \"quit\"");
    ASSERT_NE(at, std::string::npos);
    // The searched text is 12 characters long, quotes included, which is the length replaced here.
    // The assertion above must come first, because replace() throws when given npos.
    json.replace(at, 12, "\"op\": \"nope\"");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a Game loads the scene.
    std::ofstream(dir / "data" / "scenes" / "demo.json") << json;

    GameOptions go;
    go.data_dir = (dir / "data").string();
    MonkeyOptions mo;
    // The count is an upper limit here: run() has to return false, which means a fault was met
    // along the way.
    mo.events = 100000;
    mo.seed = 4;
    mo.scene = "demo";
    mo.script_path = (dir / "fault.sc").string();
    std::ostringstream err;
    Monkey m(go, mo, err);
    EXPECT_FALSE(m.run());
    EXPECT_NE(err.str().find("monkey: fault at event "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("(seed 4, scene demo"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("error: UI button"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("--script " + mo.script_path), std::string::npos) << err.str();

    int rc = 0;
    auto g = replay(go, "demo", mo.script_path, &rc);
    // back() on an empty log would be undefined, so this check has to end the test first.
    ASSERT_FALSE(g->engine.log().lines().empty());
    EXPECT_EQ(g->engine.log().lines().back(), m.game().engine.log().lines().back()) << "the replay meets the fault";
}

}  // namespace
}  // namespace sc::test

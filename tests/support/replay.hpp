#pragma once
// A recorded session played again: a fresh game of the scene runs the
// script, and must end in the frame and the state (every object as dump
// prints it, then the debug log) the live game ended in.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/automation.hpp"
#include "app/game.hpp"

namespace sc::test {

inline std::string game_state(Game& g) {
    std::string s;
    for (auto& o : g.engine.objects()) s += Automation::dump(g.engine, *o) + "\n";
    for (auto& l : g.engine.log().lines()) s += l + "\n";
    return s;
}

inline void expect_replays(Game& live, const std::string& scene, const std::string& script, float step) {
    Game again{GameOptions{}};
    ASSERT_TRUE(again.engine.load_scene_now(scene));
    std::ostringstream out, err;
    Automation driver(again.engine, out, err, step);
    std::istringstream replay(script);
    ASSERT_EQ(driver.run(replay), 0) << err.str() << script;
    EXPECT_EQ(again.engine.time().frame, live.engine.time().frame);
    EXPECT_EQ(game_state(again), game_state(live)) << script;
}

}  // namespace sc::test

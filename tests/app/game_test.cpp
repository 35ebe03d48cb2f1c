// The game put together: the seed of a launch.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/game.hpp"

namespace sc::test {
namespace {

std::string first_question(uint64_t seed) {
    GameOptions o;
    o.seed = seed;
    Game game(o);
    game.grown_ups.ask([] {});
    return game.grown_ups.question();
}

// A seeded launch asks the grown-ups the same first question every time; a
// launch with a fresh seed (a game started to play without one) another.
TEST(Game, EveryFreshLaunchAsksTheGrownUpsSomethingElseFirst) {
    EXPECT_EQ(first_question(42), first_question(42));
    std::set<std::string> firsts;
    for (int launch = 0; launch < 5; ++launch) firsts.insert(first_question(Game::fresh_seed()));
    EXPECT_EQ(firsts.size(), 5u);
}

}  // namespace
}  // namespace sc::test

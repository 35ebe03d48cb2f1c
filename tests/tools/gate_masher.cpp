// A child mashing the keypad of the grown-ups' gate, through the whole game:
//   gate_masher [ATTEMPTS] [SEED]
// opens the gate from the main menu's star ("tap rate"), taps keys 1 to 9 at
// random ("gate-tap N") until the gate closes, and prints how many of the
// attempts passed it. The pause after a wrong answer is waited out in one
// step of the game, so that the count is of attempts, not of time; a fresh
// game every 10,000 attempts keeps its clock's seconds small.

#include <charconv>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "app/automation.hpp"
#include "app/game.hpp"

namespace {

bool number(const char* s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s, s + std::strlen(s), out);
    return ec == std::errc() && *p == 0;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t attempts = 100000, seed = 1;
    if (argc > 3 || (argc > 1 && !number(argv[1], attempts)) || (argc > 2 && !number(argv[2], seed))) {
        std::cerr << "usage: gate_masher [ATTEMPTS] [SEED]\n";
        return 2;
    }
    constexpr uint64_t kPerGame = 10000;
    std::mt19937_64 child(seed);
    uint64_t done = 0, passes = 0, taps = 0;
    std::ostringstream quiet;
    for (uint64_t game_no = 0; done < attempts; ++game_no) {
        sc::GameOptions o;
        o.seed = seed * 1000003 + game_no;
        sc::Game game(o);
        game.log.keep_lines(false);
        if (!game.engine.load_scene_now("mainmenu")) {
            std::cerr << "gate_masher: " << game.engine.last_load_error() << "\n";
            return 1;
        }
        sc::Automation driver(game.engine, quiet, std::cerr);
        if (!driver.command("wait 1.2")) return 1;
        sc::GrownUps& gate = game.grown_ups;
        for (uint64_t n = 0; n < kPerGame && done < attempts; ++n) {
            while (gate.shut_for() > 0) game.engine.step(gate.shut_for() + 0.05f);
            size_t opened = game.links.opened.size();
            // After a pass the menu takes a moment before the star answers again.
            for (int tries = 0; tries < 10 && gate.mode() != sc::GrownUps::Mode::Gate; ++tries)
                if ((tries && !driver.command("wait 0.5")) || !driver.command("tap rate") || !driver.command("wait 0.2"))
                    return 1;
            if (gate.mode() != sc::GrownUps::Mode::Gate) {
                std::cerr << "gate_masher: the star did not bring the gate (attempt " << done + 1 << ")\n";
                return 1;
            }
            ++done;
            while (gate.mode() == sc::GrownUps::Mode::Gate) {
                if (!driver.command("gate-tap " + std::to_string(1 + child() % 9))) return 1;
                ++taps;
            }
            passes += game.links.opened.size() - opened;
            quiet.str({});
        }
    }
    std::cout << "gate_masher: " << passes << " of " << done << " attempts passed (" << taps << " taps";
    if (passes) std::cout << "; one in " << done / passes;
    std::cout << ")\n";
    return 0;
}

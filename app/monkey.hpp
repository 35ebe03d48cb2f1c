#pragma once
// The monkey: seeded random input against one scene, to find what a child
// could break. Each event is an automation command (a tap, a press, a drag,
// a glide of several moves, the back key, a pause of a few frames), aimed
// mostly at what can be touched (objects with a collider or a button, a
// little off their centre) and now and then anywhere on the screen.
//
// The run stops at the first fault: a driver error, an "error:" line in the
// debug log, a link opened (random taps must never pass the grown-ups'
// gate), or a sanitizer report (a build with sanitizers says which event
// it was on before it dies). When the game quits or leaves the scene (or
// asks for a next scene that has no file yet), the scene starts again in a
// fresh game and the count goes on. The commands of
// the current start are written to a script (flushed after each event) that
// `sitecrew --headless --scene NAME --seed S --script FILE` replays exactly.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/game.hpp"

namespace sc {

struct MonkeyOptions {
    long events = 0;
    uint64_t seed = 1;
    std::string scene = "mainmenu";
    std::string script_path;   // where the commands of the current start go
    float frame_step = 1.0f / 60;
    int screen_w = 0, screen_h = 0;   // 0: the engine's own screen
};

class Monkey {
public:
    Monkey(GameOptions game, MonkeyOptions options, std::ostream& err);
    ~Monkey();

    // Runs the events; false at the first fault (reported on `err`).
    bool run();

    // The game as the last event left it, for a script to go on with.
    Game& game() { return *game_; }
    // Events since the current start of the scene.
    long events_in_this_start() const { return since_start_; }
    const std::string& script_path() const { return options_.script_path; }

private:
    struct Impl;
    bool start();
    bool event(long n);
    bool fault(long n, const std::string& what);

    GameOptions game_options_;
    MonkeyOptions options_;
    std::ostream& err_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Impl> impl_;
    long since_start_ = 0;
    bool left_ = false;   // finished, and the next scene is not there
    int starts_ = 0;
};

}  // namespace sc

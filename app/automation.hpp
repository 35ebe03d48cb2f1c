#pragma once
// The headless automation driver: runs a script of input commands against
// the game on the fixed clock and reports what happened. Its commands and
// output are a public interface (testers and tools read them): extend it,
// never change what a command or an output line means.
//
// Commands, one a line (`#` starts a comment):
//   wait S                  run S seconds of game time
//   tap TARGET              press at TARGET, hold one frame, release
//   press TARGET            press at TARGET (one frame)
//   move TARGET [S]         glide the held pointer to TARGET over S seconds (default one frame)
//   release                 release the pointer (one frame)
//   drag TARGET1 TARGET2 [S]  press on TARGET1, glide to TARGET2 over S (default 0.5), release
//   key back                the back key pressed and released (one frame)
//   wait-log TEXT [MAX]     run until a debug line equal to TEXT has been written since the
//                           previous wait-log ended (or the start); TEXT may be "quoted"
//   wait-scene NAME [MAX]   run until NAME is the loaded scene
//   dump NAME               one line of JSON with the object's state (NAME may hold spaces)
//   get KEY / set KEY VALUE read or write an integer setting
//   shot FILE               save the current frame as a PNG (needs a frame capture)
// MAX defaults to 30 s of game time; past it the run fails.
// TARGET: an object name, tag:TAG (first active object with the tag), or X Y in world units.
//
// Output, a line each: "log TEXT" per debug line, "scene NAME" per loaded
// scene, "quit" when the game asks to quit, and the answers of dump and get.
// Errors go to the error stream and make run() return 1.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace sc {

class Automation {
public:
    Automation(Engine& engine, std::ostream& out, std::ostream& err, float frame_step = 1.0f / 60);
    ~Automation();

    // Draws each frame (set for --render) and saves screenshots (for `shot`).
    std::function<void(Engine&)> on_frame;
    std::function<bool(const std::string& path, std::string* error)> save_shot;

    // Runs every line of the script; 0 when it finished (or the game quit), 1 on an error.
    int run(std::istream& script);
    // One command; false (with a message on the error stream) on an error.
    bool command(const std::string& line);

    bool quit() const { return quit_; }
    // One line of JSON describing an object, as `dump` prints it.
    static std::string dump(const Engine& engine, const GameObject& object);

private:
    void frame();
    void frames_for(float seconds);
    bool target(const std::vector<std::string>& words, size_t& i, Vec2& screen);
    bool fail(const std::string& message);

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    float step_;
    bool quit_ = false;
    size_t log_mark_ = 0;     // wait-log looks at lines from here on
    int line_no_ = 0;
    int sink_ = 0;
    int scene_listener_ = 0;
};

}  // namespace sc

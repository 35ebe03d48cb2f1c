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
//   release [TARGET]        release the pointer (one frame; at TARGET: moved there in that frame)
//   drag TARGET1 TARGET2 [S]  press on TARGET1, glide to TARGET2 over S (default 0.5), release
//   carry ITEM PART TARGET [S]  press on ITEM, glide so that PART (which moves with ITEM)
//                           ends on TARGET over S (default 0.5), release
//   repeat N ... end        run the lines between N times, N from 0 to 1000000 (blocks
//                           nest, at most 100 deep; a run's blocks run at most 10,000,000
//                           lines in all, each pass of a block counting one: line_budget)
//   key back                the back key pressed and released (one frame)
//   wait-log TEXT [MAX]     run until a debug line equal to TEXT has been written after the
//                           line the previous wait-log found (or since the start), also one
//                           written before this wait began; TEXT may be "quoted"
//   wait-scene NAME [MAX]   run until NAME is the loaded scene
//   dump NAME               one line of JSON with the object's state (NAME may hold spaces)
//   burst                   the particle run given a place of its own (a cheer) that started
//                           last and still plays: "burst NAME X Y" (world), else "burst none"
//   get KEY / set KEY VALUE read or write an integer setting
//   shot FILE               save the current frame as a PNG (needs a frame capture; the
//                           picture is 720 high, and a screen shape wider than 8192 at
//                           that height is refused)
//   screen WxH              the screen's size from now on (its shape sets the view)
//   check-offscreen NAME... fail unless nothing of each object shows in any view of the
//                           camera where it stands now, from 4:3 to 21:9 (platform/engine/view.hpp)
//   gate                    print the grown-ups' gate: "gate closed", "gate question TEXT"
//                           or "gate sound music=on|off voices=on|off effects=on|off"
//   gate-tap BOX            tap a part of the gate (a digit 1-9, close, music, voices, effects)
//   gate-answer             tap the digits the gate's question asks for, in order
// MAX defaults to 30 s of game time; past it the run fails.
// TARGET: an object name, tag:TAG (first active object with the tag), or X Y in world units.
// Seconds are at most 86400 and coordinates at most 1e6 either way; larger
// values are refused.
//
// Output, a line each: "log TEXT" per debug line, "scene NAME" per loaded
// scene, "quit" when the game asks to quit, and the answers of dump and get.
// Errors go to the error stream and make run() return 1.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"

namespace sc {

class Automation {
public:
    Automation(Engine& engine, std::ostream& out, std::ostream& err, float frame_step = 1.0f / 60);
    ~Automation();

    // Draws each frame (set for --render) and saves screenshots (for `shot`).
    std::function<void(Engine&)> on_frame;
    std::function<bool(const std::string& path, std::string* error)> save_shot;
    // Frames a run may take before it fails (-1: no limit), for tools that
    // feed it scripts they did not write.
    long frame_budget = -1;
    // Lines a run's repeat blocks may run in all, each pass of a block
    // counting one as well; past it the run fails.
    long line_budget = 10000000;
    // Where the driver's pointer and back key go. Unset, straight into the
    // engine's Input, as Input::press, move and release and the back key do
    // (points on the engine's screen). A window sends them through its own
    // event queue instead; `deliver` is called just before each step, to read
    // that queue into the Input as a frame of play does.
    struct InputHook {
        std::function<void(Vec2 screen)> press, move;
        std::function<void()> release, back, deliver;
    };
    std::optional<InputHook> input_hook;

    // Runs every line of the script; 0 when it finished (or the game quit), 1 on an error.
    int run(std::istream& script);
    // One command; false (with a message on the error stream) on an error.
    // `repeat` needs the lines of its block, so it is for run() only.
    bool command(const std::string& line);

    bool quit() const { return quit_; }
    // For a script that goes on from input before it (the monkey's): wait-log
    // also finds the debug lines written since `line` (0: the game's first),
    // taking those one at a time, in order, before it looks at new ones.
    void watch_log_from(size_t line);
    // One line of JSON describing an object, as `dump` prints it.
    static std::string dump(const Engine& engine, const GameObject& object);

    // The words of a command line, as its handler sees them.
    struct Line {
        std::string raw;    // as written
        std::string text;   // without its comment
        std::vector<std::string> words;  // its words, the command first
    };
    struct Command {
        const char* name;
        bool (Automation::*run)(const Line&);
    };

private:
    // A line of a repeat block as read: a command, a repeat (its count, -1
    // when not a whole number, and the index of its end) or an end.
    struct BlockLine {
        int line_no;  // in the script, for messages
        std::string text;
        enum Kind { Line, Open, Close } kind = Line;
        long count = 0;
        size_t match = 0;
    };

    void frame();
    void pointer_press(Vec2 at);
    void pointer_move(Vec2 to);
    void pointer_release();
    void frames_for(float seconds);
    void glide(Vec2 to, float seconds);
    bool target(const std::vector<std::string>& words, size_t& i, Vec2& screen);
    bool seconds_at(const Line& l, size_t i, float def, float& out);
    bool fail(const std::string& message);
    bool run_block(const std::vector<BlockLine>& lines);
    static bool opens_block(const std::string& line, long* count = nullptr);
    static bool closes_block(const std::string& line);

    bool wait(const Line& l);
    bool tap(const Line& l);
    bool press(const Line& l);
    bool move(const Line& l);
    bool release(const Line& l);
    bool drag(const Line& l);
    bool carry(const Line& l);
    bool key(const Line& l);
    bool wait_log(const Line& l);
    bool wait_scene(const Line& l);
    bool dump_object(const Line& l);
    bool burst(const Line& l);
    bool get(const Line& l);
    bool set(const Line& l);
    bool shot(const Line& l);
    bool screen(const Line& l);
    bool check_offscreen(const Line& l);
    bool bounds(const Line& l);
    bool gate(const Line& l);
    bool gate_tap(const Line& l);
    bool gate_answer(const Line& l);
    bool view(const Line& l);
    bool tap_box(const std::string& name);
    static const Command kCommands[];

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    float step_;
    bool quit_ = false;
    size_t log_mark_ = 0;     // wait-log looks at lines from here on
    uint64_t sounds_seen_ = 0; // the engine's own sounds up to this number have been written
    int line_no_ = 0;
    long frames_run_ = 0;
    long block_lines_ = 0;
    bool over_budget_ = false;
    int sink_ = 0;
    int scene_listener_ = 0;
};

}  // namespace sc

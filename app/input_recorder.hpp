#pragma once
// Writes a session's input, frame by frame, as an automation script that
// `sitecrew --headless --script FILE` replays to the same state (the header
// gives the scene, seed and screen; start from the same settings). Used by
// the window's --record FILE, which then runs on the fixed clock.
//
// Call frame() once before each step of the engine, with the frame's input
// in place. The primary pointer is written (press, move, release where it
// was let go, the back key); frames without input become waits. The header
// goes out with the first frame, when the window has given the game its
// size; a later change of size (the window resized) is a `screen` line.
// Touches beyond the primary pointer and a pointer that moves while nothing
// is held are not written: the game reads neither.

#include <iosfwd>
#include <string>

#include "platform/engine/engine.hpp"

namespace sc {

class InputRecorder {
public:
    InputRecorder(std::ostream& out, float frame_step);
    ~InputRecorder();

    // The script's header: how to run it, and `notes` (comment lines, each
    // ending in a newline) after it. Written with the first frame.
    void begin(const Engine& engine, const std::string& scene, uint64_t seed, std::string notes = {});
    void frame(Engine& engine);
    // Writes the wait still pending (also done on destruction).
    void finish();

private:
    void line(const std::string& text);
    void header(int width, int height);
    std::string fps() const;
    std::string at(const Engine& engine, Vec2 screen) const;

    std::ostream& out_;
    float step_;
    long idle_ = 0;         // frames without input not yet written
    Vec2 last_pointer_{};   // where the last written command left the pointer
    std::string scene_, notes_;
    uint64_t seed_ = 0;
    bool begun_ = false, header_written_ = false;
    int width_ = 0, height_ = 0;   // the screen the script is at
};

}  // namespace sc

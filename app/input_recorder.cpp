/*
 * Turns each frame's input into at most one pointer command and a back key, and counts the frames
 * with neither. The count is held in idle_ until the next line, when line() writes it as one wait
 * ahead of that line, so time and input keep their order. begin() must come before the first
 * frame(), or the commands go out without a header; finish() writes out the last count.
 */
#include "app/input_recorder.hpp"

#include <charconv>
#include <cmath>
#include <ostream>
#include <utility>

namespace sc {

namespace {
std::string num(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? p : buf);
}
}  // namespace

std::string InputRecorder::fps() const {
    double f = 1.0 / double(step_);
    long whole = std::lround(f);
    // A step of 1.0f / 60 does not invert to exactly 60, so a nearly whole rate is written whole;
    // 12.5 stays 12.5.
    return std::fabs(f - double(whole)) < 1e-3 ? std::to_string(whole) : num(float(f));
}

InputRecorder::InputRecorder(std::ostream& out, float frame_step) : out_(out), step_(frame_step) {}

InputRecorder::~InputRecorder() { finish(); }

void InputRecorder::begin(const Engine& engine, const std::string& scene, uint64_t seed, std::string notes) {
    scene_ = scene;
    seed_ = seed;
    notes_ = std::move(notes);
    width_ = engine.screen_width();
    height_ = engine.screen_height();
    begun_ = true;
}

void InputRecorder::header(int width, int height) {
    if (header_written_ || !begun_) return;
    header_written_ = true;
    width_ = width;
    height_ = height;
    out_ << "#! args: --scene " << scene_ << " --seed " << seed_ << " --screen " << width << "x" << height
         << " --fps " << fps() << "\n"
         << "# recorded in the window, one command a frame of input; replay it with the same settings\n"
         << notes_;
    out_.flush();
}

std::string InputRecorder::at(const Engine& engine, Vec2 screen) const {
    Vec3 w = engine.screen_to_world({screen.x, screen.y, 10});
    return num(w.x) + " " + num(w.y);
}

void InputRecorder::line(const std::string& text) {
    if (idle_ > 0) {
        // 30 idle frames at a step of 1/60 become "wait 0.5".
        out_ << "wait " << num(float(idle_) * step_) << "\n";
        idle_ = 0;
    }
    out_ << text << "\n";
    out_.flush();
}

void InputRecorder::frame(Engine& engine) {
    header(engine.screen_width(), engine.screen_height());
    if (header_written_ && (engine.screen_width() != width_ || engine.screen_height() != height_)) {
        width_ = engine.screen_width();
        height_ = engine.screen_height();
        line("screen " + std::to_string(width_) + "x" + std::to_string(height_));
    }
    const Input& in = engine.input();
    // Compared with the last written position: a pointer let go where it was gets a bare release,
    // and one held still writes no move.
    bool moved = in.pointer.x != last_pointer_.x || in.pointer.y != last_pointer_.y;
    if (in.pointer_down) {
        line("press " + at(engine, in.pointer));
        last_pointer_ = in.pointer;
    } else if (in.pointer_up) {
        line(moved ? "release " + at(engine, in.pointer) : "release");
        last_pointer_ = in.pointer;
    } else if (in.pointer_held && moved) {
        line("move " + at(engine, in.pointer));
        last_pointer_ = in.pointer;
    } else if (in.back_released) {
        line("key back");
        return;
    } else {
        ++idle_;
        return;
    }
    // A back key in the same frame as the pointer goes in the next one.
    if (in.back_released) line("key back");
}

void InputRecorder::finish() {
    header(width_, height_);
    // The comment does nothing on replay; it is there so that line() puts the pending wait out
    // first. That also zeroes the count, so the destructor's second call adds nothing.
    if (idle_ > 0) line("# the end");
    out_.flush();
}

}  // namespace sc

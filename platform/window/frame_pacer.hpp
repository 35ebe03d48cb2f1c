#pragma once
// Caps the frame rate where the display does not pace frames (SDL's
// off-screen driver, Xvfb, vsync switched off by the driver): frames start
// one period apart on a fixed schedule, so that sleeping in whole
// milliseconds still averages exactly the rate. A frame that ran late starts
// at once and keeps the schedule; one that fell more than a period behind (a
// stall, a hidden window) starts a new schedule rather than rushing frames
// to catch up. With vsync pacing the frames, the waits come out as nothing.

namespace sc {

class FramePacer {
public:
    explicit FramePacer(double period = 1.0 / 60) : period_(period) {}

    // Call when the next frame wants to start, at `now` seconds on a steady
    // clock; returns the seconds to wait before starting it (0: start now).
    double wait_before_frame(double now);
    // Forgets the schedule (the next frame starts at once).
    void reset() { started_ = false; }
    double period() const { return period_; }

private:
    double period_;
    double next_ = 0;   // when the next frame is due
    bool started_ = false;
};

}  // namespace sc

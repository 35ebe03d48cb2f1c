// The frame cap where nothing paces the frames: a fast loop runs at 60, a
// slow one is never held back, a stall is not followed by a burst of frames.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/window/frame_pacer.hpp"

namespace sc {
namespace {

// A loop whose frames take `work` seconds and whose sleeps are whole
// milliseconds, as SDL_Delay's are; returns the frame start times.
std::vector<double> run(double work, double seconds, double stall_at = -1, double stall = 0) {
    FramePacer pacer;
    std::vector<double> starts;
    double now = 0;
    while (now < seconds) {
        double wait = pacer.wait_before_frame(now);
        now += std::round(wait * 1000) / 1000;
        starts.push_back(now);
        now += work;
        if (stall_at >= 0 && now >= stall_at) {
            now += stall;
            stall_at = -1;
        }
    }
    return starts;
}

TEST(FramePacer, CapsAFastLoopAtSixtyAndAveragesExactly) {
    for (double work : {0.0, 0.002, 0.0105, 0.016}) {
        SCOPED_TRACE(work);
        std::vector<double> s = run(work, 10);
        EXPECT_NEAR(double(s.size()) / 10, 60, 0.2);
        for (size_t i = 1; i < s.size(); ++i) EXPECT_GE(s[i] - s[i - 1], 1.0 / 60 - 0.0011);
    }
}

TEST(FramePacer, ASlowLoopIsNotHeldBack) {
    std::vector<double> s = run(0.03, 3);
    for (size_t i = 1; i < s.size(); ++i) EXPECT_NEAR(s[i] - s[i - 1], 0.03, 1e-9);
}

TEST(FramePacer, AfterAStallFramesResumeAtTheRateWithoutABurst) {
    std::vector<double> s = run(0.002, 3, 1.0, 0.5);
    int quick = 0;
    for (size_t i = 1; i < s.size(); ++i) quick += s[i] - s[i - 1] < 1.0 / 60 - 0.0011;
    EXPECT_LE(quick, 1) << "frames rushed to catch up after the stall";
    EXPECT_NEAR(double(s.size()), 2.5 * 60, 3);
}

TEST(FramePacer, AVsyncPacedLoopWaitsNothing) {
    FramePacer pacer;
    double waited = 0;
    for (int i = 0; i < 600; ++i) waited += pacer.wait_before_frame(i / 59.94);   // a 59.94 Hz display
    EXPECT_LT(waited, 0.001);
}

}  // namespace
}  // namespace sc

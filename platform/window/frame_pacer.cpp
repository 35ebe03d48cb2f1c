/*
 * Steps a due time on by one period per call, restarting it from now after a long delay.
 */
#include "platform/window/frame_pacer.hpp"

namespace sc {

double FramePacer::wait_before_frame(double now) {
    if (!started_ || now > next_ + period_) {
        started_ = true;
        next_ = now + period_;
        return 0;
    }
    double due = next_;
    next_ += period_;
    return now < due ? due - now : 0;
}

}  // namespace sc

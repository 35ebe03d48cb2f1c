#pragma once
// Carries a time of day for the scene data (seconds, minutes, milliseconds);
// it acts neither when it starts nor per frame.

#include "platform/engine/behaviour.hpp"

namespace sc {

class TimeHandler : public Behaviour {
public:
    const char* class_name() const override { return "TimeHandler"; }
    // Scene data: "f_Seconds", "f_Munites", "f_Miliseconds" (default 0 each).
    void read_fields(const Fields& f) override;

    float f_Seconds = 0;
    float f_Munites = 0;
    float f_Miliseconds = 0;
};

}  // namespace sc

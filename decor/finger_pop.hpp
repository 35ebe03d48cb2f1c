#pragma once
// Balloons that pop under a finger as well as under the magic wand: a press
// on one of the named balloons destroys it and plays its burst (as the wand
// does, without the wand's debug lines), with a pop. The balloons' presses
// are marked as taken (their colliders' scene-press flag), so that a finger
// on one no longer hears "not yet".
// Scene data, on a new object:
//   {"class": "FingerPop", "balloons": ["crack1", "crack2"], "popSound": "toy_pop"}

#include <string>
#include <vector>

#include "platform/engine/behaviour.hpp"

namespace sc {

class FingerPop : public Behaviour {
public:
    const char* class_name() const override { return "FingerPop"; }
    // Scene data: "balloons" (names) and "popSound" (required).
    void read_fields(const Fields& f) override;
    // Once the scene is built: the balloons' presses are taken here.
    void awake() override;
    // Every frame: a press that went down on a balloon pops it.
    void update() override;

private:
    std::vector<std::string> balloons_;
    std::string sound_;
};

}  // namespace sc

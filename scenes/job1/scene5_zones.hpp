#pragma once
// Scene 5's zone `colider5`, on "brush" for the whole scene: every entry of
// the current wall part (tag "tag3") into the brush is a stroke that paints
// it 0.07 more opaque in the building colour, with "spray"; the first entry
// after it has passed alpha 1 finishes it (the cue; "Arrow" hides; both
// colliders off; "inst" loses drag5 and its orders go back to 32 and 33)
// and scene5's step4 moves the tool on.

#include "core/pass_zone.hpp"

namespace sc {

class colider5 : public PassZone {
public:
    const char* class_name() const override { return "colider5"; }

protected:
    const Row& pass_row() const override;
};

}  // namespace sc

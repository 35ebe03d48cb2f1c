#pragma once
// Scene 4's `colider4`, a row of the layer zone family and of the pass zone
// family at once. On a cement layer "layer"+N (tag "tag2") it takes the
// trowel over, fills the layer while the trowel rests there and calls
// scene4's step4 (grip 31, load 32 on top). On the sprayer "kandi" every
// entry of the armed wall part (tag "tag3") is a pass: the part shows
// 0.07 more and "spray" sounds; the pass after it is full plays the cue, the
// sprayer stops being draggable and scene4's step7 sends it away.

#include "core/layer_zone.hpp"

namespace sc {

class colider4 : public LayerZone {
public:
    const char* class_name() const override { return "colider4"; }

protected:
    const Row& layer_row() const override;
    const PassZone::Row* pass_row() const override;
};

}  // namespace sc

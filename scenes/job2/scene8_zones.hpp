#pragma once
// Scene 8's zones (`colider8`): on each layer "layer"+N it takes the
// plastering tool over, fills the layer while the tool rests there and calls
// scene8's step6 when it is full; on the sprayer "kandi" every entry writes
// "Next", and each entry into the armed wall part (tag "tag3") is one pass,
// the first after the part is full calling scene8's step8.

#include "core/layer_zone.hpp"

namespace sc {

class colider8 : public LayerZone {
public:
    const char* class_name() const override { return "colider8"; }

protected:
    const Row& layer_row() const override;
    const PassZone::Row* pass_row() const override;
};

}  // namespace sc

#pragma once
// Scene 3's mortar layer zones "layer"+N: a row of the layer zone family.
// The trowel carried in is taken over and spreads the layer; once it is
// full, scene3's step4 takes the trowel back (grip 21, load 22 on top).

#include "core/layer_zone.hpp"

namespace sc {

class colider3 : public LayerZone {
public:
    const char* class_name() const override { return "colider3"; }

protected:
    const Row& layer_row() const override;
};

}  // namespace sc

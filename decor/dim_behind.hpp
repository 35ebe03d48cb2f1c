#pragma once
// A veil that dims the scene behind a panel that slides in: its sprite
// (a flat colour over the screen, drawn just under the panel) shows at
// `alpha` while the panel stands at its open place and fades out as the
// panel moves away from it, gone once it is `reach` units off. The panel
// keeps every press of its own; the veil takes none.

#include <string>

#include "platform/engine/behaviour.hpp"
#include "platform/base/math.hpp"

namespace sc {

class DimBehind : public Behaviour {
public:
    const char* class_name() const override { return "DimBehind"; }
    // Scene data: "panel" (object name, required), "open" (its open place,
    // default the origin), "reach" (default 6), "alpha" (default 0.5).
    void read_fields(const Fields& f) override;
    // Called every frame: the veil follows the panel's place.
    void update() override;
    // Called once before the first update: the veil as the panel stands.
    void start() override { update(); }

    std::string panel;
    Vec3 open{0, 0, 0};
    float reach = 6;
    float alpha = 0.5f;
};

}  // namespace sc

#pragma once
// Scene 2's draggable items: the four ingredients carried to the mixer
// (`drag2`, tools) and the nine rods laid on their silhouettes (`drag2a`).

#include "core/slot_item.hpp"
#include "core/tool_item.hpp"

namespace sc {

// "cement", "bucket", "bucket1" and "bal". The buckets and the sand lift their
// child sprites and hide their own small arrow while carried; only the cement
// sack restarts its pulse when let go.
class drag2 : public ToolItem {
public:
    const char* class_name() const override { return "drag2"; }

protected:
    std::span<const Row> rows() const override;
};

// A rod "rod"+N: a placed rod calls scene2's step6 while fewer than five
// are down, step7 from then on.
class drag2a : public SlotItem {
public:
    const char* class_name() const override { return "drag2a"; }

protected:
    SceneStep placed_step() const override;
};

}  // namespace sc

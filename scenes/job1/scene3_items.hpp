#pragma once
// Scene 3's draggable items: the mortar tool "inst" (`drag3`) and the wall
// pieces "wall"+N (`drag3a`).

#include "core/slot_item.hpp"
#include "core/tool_item.hpp"

namespace sc {

// The mortar tool: its grip's pulse (first child of "inst") pauses while it
// is carried; the arrow points 0.5 above "layer"+count.
class drag3 : public ToolItem {
public:
    const char* class_name() const override { return "drag3"; }

protected:
    std::span<const Row> rows() const override;
};

// A wall piece: a placed piece calls scene3's step6.
class drag3a : public SlotItem {
public:
    const char* class_name() const override { return "drag3a"; }

protected:
    SceneStep placed_step() const override;
};

}  // namespace sc

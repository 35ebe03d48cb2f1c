#pragma once
// Scene 9's draggable items: the basket items tagged "tag1" (`drag9`) and
// the building pieces "p"+N (`drag9a`).

#include "core/slot_item.hpp"
#include "core/tool_item.hpp"

namespace sc {

// Any item tagged "tag1": the arrow points 2 above "basket"; its sorting
// order 125 stays after a release.
class drag9 : public ToolItem {
public:
    const char* class_name() const override { return "drag9"; }

protected:
    std::span<const Row> rows() const override;
};

// A building piece: a fitted piece calls scene9's step4.
class drag9a : public SlotItem {
public:
    const char* class_name() const override { return "drag9a"; }

protected:
    SceneStep placed_step() const override;
};

}  // namespace sc

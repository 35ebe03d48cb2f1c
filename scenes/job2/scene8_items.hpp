#pragma once
// Scene 8's draggable items: the pieces "item"+N (`drag8`) and the
// plastering tool "inst" and the sprayer "kandi" (`drag8a`).

#include "core/slot_item.hpp"
#include "core/tool_item.hpp"

namespace sc {

// A piece: a placed piece calls scene8's step2 while count is below 5
// (the first four pieces), step11 from then on.
class drag8 : public SlotItem {
public:
    const char* class_name() const override { return "drag8"; }

protected:
    SceneStep placed_step() const override;
};

// The tool and the sprayer, as in scene 4, but both point the arrow 0.5
// above the turn's layer "layer"+count.
class drag8a : public ToolItem {
public:
    const char* class_name() const override { return "drag8a"; }

protected:
    std::span<const Row> rows() const override;
};

}  // namespace sc

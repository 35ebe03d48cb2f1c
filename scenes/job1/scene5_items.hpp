#pragma once
// Scene 5's draggable item `drag5`: the painting tool "inst", added for each
// painting pass.

#include "core/tool_item.hpp"

namespace sc {

// The tool: its first child's pulse pauses while it is carried; the arrow
// points 2 above the wall part "p"+count.
class drag5 : public ToolItem {
public:
    const char* class_name() const override { return "drag5"; }

protected:
    std::span<const Row> rows() const override;
};

}  // namespace sc

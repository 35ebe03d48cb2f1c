#pragma once
// Scene 4's draggable item `drag4`: the cement tool "inst" and the sprayer
// "kandi" (never both at once).

#include "core/tool_item.hpp"

namespace sc {

// "inst" as in scene 3 with the arrow 1 above "layer"+count; "kandi" pulses
// itself, keeps its named-argument animations running and points the arrow
// 1 above "part"+counter.
class drag4 : public ToolItem {
public:
    const char* class_name() const override { return "drag4"; }

protected:
    std::span<const Row> rows() const override;
};

}  // namespace sc

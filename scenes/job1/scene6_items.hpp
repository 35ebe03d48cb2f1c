#pragma once
// Scene 6's draggable item `drag6`: an item "item"+N fitted onto its outline
// "item"+N+"a".

#include "core/slot_item.hpp"

namespace sc {

// A fitted item calls scene6's step3.
class drag6 : public SlotItem {
public:
    const char* class_name() const override { return "drag6"; }

protected:
    SceneStep placed_step() const override;
};

}  // namespace sc

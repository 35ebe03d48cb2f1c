#pragma once
// A plain draggable: the object follows the pointer at the offset at which
// it was picked up, in the plane z = 0 (the mechanism every draggable item
// shares), and stays where it is let go. Picking it up clicks when the scene
// has a "click" sound; letting it go shows the cursor.

#include "core/draggable.hpp"

namespace sc {

class Drag : public Draggable {
public:
    const char* class_name() const override { return "Drag"; }

protected:
    // The scene's "click", if it has one.
    void press() override;
    // The cursor is shown again; the object stays where it is.
    void release() override;
};

}  // namespace sc

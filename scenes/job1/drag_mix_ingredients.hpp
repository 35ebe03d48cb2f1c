#pragma once
// A mixing ingredient that stays where it is dropped. The scene data decides
// what runs the drop test; once the ingredient lies inside the drop box it is
// locked in place and its sprites go 50 places down in drawing order.

#include "core/draggable.hpp"

namespace sc {

class DragMixIngredients : public Draggable {
public:
    const char* class_name() const override { return "DragMixIngredients"; }
    // Publishes "doBasicCollison" and "changeOrder" for the scene data.
    const Operations& operations() const override;

    // True if the object lies strictly inside the drop box (1.16 < x < 2.31,
    // 0.67 < y < 2.55). Then, in this order: hides "Arrow"; disables this
    // component and the box collider; destroys both; changeOrder(-50).
    // Otherwise changes nothing.
    bool doBasicCollison();
    // Adds i to the sorting order of every sprite in the object's active
    // hierarchy, the object itself included.
    void changeOrder(int i);

protected:
    // Shows the cursor; the ingredient stays where it was let go.
    void release() override;

private:
    void drop_test() { doBasicCollison(); }
};

}  // namespace sc

/*
 * Tests a dropped ingredient against a fixed box and, on a hit, ends its dragging for good and
 * sinks its sprites; drop_test is the form of that test published by name, without the result.
 */
#include "scenes/job1/drag_mix_ingredients.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
// The drop box, bounds exclusive.
constexpr float kMinX = 1.16f, kMaxX = 2.31f;
constexpr float kMinY = 0.67f, kMaxY = 2.55f;
constexpr int kSettledShift = -50;

// An inactive object ends the walk there, so its children keep their order. The shift is relative:
// orders 3 and 5 become -47 and -45, so the ingredient's own layers stay in sequence.
void shift_orders(GameObject& o, int by) {
    if (!o.active_in_hierarchy()) return;
    // Plain and tiled sprites alike are the toolkit's Sprite here.
    if (Sprite* s = o.get<Sprite>()) s->order += by;
    for (GameObject* c : o.children()) shift_orders(*c, by);
}
}  // namespace

const Operations& DragMixIngredients::operations() const {
    static const Operations ops = Operations{}
        .add("doBasicCollison", &DragMixIngredients::drop_test)
        .add("changeOrder", &DragMixIngredients::changeOrder);
    return ops;
}

bool DragMixIngredients::doBasicCollison() {
    Vec3 p = object().position();
    if (!(p.x > kMinX && p.y > kMinY && p.x < kMaxX && p.y < kMaxY)) return false;
    set_color("Arrow", kHidden);
    set_enabled(false);
    object().collider().enabled = false;
    destroy();
    object().remove<Collider>();
    changeOrder(kSettledShift);
    return true;
}

void DragMixIngredients::changeOrder(int i) { shift_orders(object(), i); }

void DragMixIngredients::release() { engine().input().cursor_visible = true; }

}  // namespace sc

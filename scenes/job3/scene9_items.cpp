/*
 * Supplies the base classes with data: one press-and-arrow row for the basket items, and the step
 * a fitted piece calls.
 */
#include "scenes/job3/scene9_items.hpp"

namespace sc {

namespace {
const ToolItem::Row kRows[] = {
    {.tag = "tag1",
     .press_orders = {{{}, 125}},
     .target = {.object = "basket", .above = 2}},
};
}  // namespace

std::span<const ToolItem::Row> drag9::rows() const { return kRows; }

SlotItem::SceneStep drag9a::placed_step() const { return {"scene9", "step4"}; }

}  // namespace sc

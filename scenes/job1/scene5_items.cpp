/*
 * Gives drag5 its single table row: a press raises "inst" and "brush" to orders 125 and 126, and a
 * release puts them back at 32 and 33.
 */
#include "scenes/job1/scene5_items.hpp"

namespace sc {

namespace {
using Number = ToolItem::ArrowTarget::Number;

const ToolItem::Row kRows[] = {
    {.name = "inst",
     .idle = {"inst", 0},
     .press_orders = {{{"inst", 0}, 125}, {{"brush", 0}, 126}},
     .target = {.object = "p", .number = Number::Count, .above = 2},
     .release_orders = {{{"inst", 0}, 32}, {{"brush", 0}, 33}}},
};
}  // namespace

std::span<const ToolItem::Row> drag5::rows() const { return kRows; }

}  // namespace sc

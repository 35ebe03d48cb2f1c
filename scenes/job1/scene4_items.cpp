/*
 * Holds one row for each of the two items that scene4 makes draggable through the same class,
 * drag4.
 */
#include "scenes/job1/scene4_items.hpp"

namespace sc {

namespace {
using Number = ToolItem::ArrowTarget::Number;

// The arrows follow different counters: on turn 4 "inst" aims at "layer4", and the sprayer then
// aims at "part2".
const ToolItem::Row kRows[] = {
    {.name = "inst",
     .idle = {"inst", 0},
     .press_orders = {{{"inst", 0}, 125}, {{"handle", 0}, 126}},
     .target = {.object = "layer", .number = Number::Count, .above = 1},
     .release_orders = {{{"inst", 0}, 25}, {{"handle", 0}, 26}}},
    {.name = "kandi",
     .pause_named = false,
     .press_orders = {{{}, 126}},
     .target = {.object = "part", .number = Number::Counter, .above = 1},
     .release_orders = {{{}, 26}}},
};
}  // namespace

std::span<const ToolItem::Row> drag4::rows() const { return kRows; }

}  // namespace sc

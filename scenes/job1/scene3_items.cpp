/*
 * Holds the settings of the mortar tool and names the scene step that follows a placed wall piece.
 */
#include "scenes/job1/scene3_items.hpp"

namespace sc {

namespace {
using Number = ToolItem::ArrowTarget::Number;

// "handle" stays one above "inst": 126 over 125 when pressed, 26 over 25 after release.
const ToolItem::Row kRows[] = {
    {.name = "inst",
     .idle = {"inst", 0},
     .press_orders = {{{"inst", 0}, 125}, {{"handle", 0}, 126}},
     .target = {.object = "layer", .number = Number::Count, .above = 0.5f},
     .release_orders = {{{"inst", 0}, 25}, {{"handle", 0}, 26}}},
};
}  // namespace

std::span<const ToolItem::Row> drag3::rows() const { return kRows; }

SlotItem::SceneStep drag3a::placed_step() const { return {"scene3", "step6"}; }

}  // namespace sc

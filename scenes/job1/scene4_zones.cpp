/*
 * Gives colider4 two sets of settings, one for spreading a layer and one for spraying a wall part.
 */
#include "scenes/job1/scene4_zones.hpp"

namespace sc {

namespace {
constexpr LayerZone::Row kLayer{.scene = "scene4",
                                .done_step = "step4",
                                .drag_class = "drag4",
                                .take_tag = "tag2",
                                .grip_order = 31,
                                .cement_order = 32};
// The step and class names are strings, so they must match scene4's operations and drag4's
// class_name.
constexpr PassZone::Row kSprayer{
    .zone = "kandi", .scene = "scene4", .done_step = "step7", .drag_holder = "kandi", .drag_class = "drag4"};
}  // namespace

const LayerZone::Row& colider4::layer_row() const { return kLayer; }
const PassZone::Row* colider4::pass_row() const { return &kSprayer; }

}  // namespace sc

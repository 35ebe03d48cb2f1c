/*
 * Gives scene 3's layer zones their settings; step and class are strings that must follow renames.
 */
#include "scenes/job1/scene3_zones.hpp"

namespace sc {

namespace {
constexpr LayerZone::Row kRow{
    .scene = "scene3", .done_step = "step4", .drag_class = "drag3", .grip_order = 21, .cement_order = 22};
}  // namespace

const LayerZone::Row& colider3::layer_row() const { return kRow; }

}  // namespace sc

/*
 * Supplies the constant settings row that colider5 hands to its PassZone base through pass_row().
 */
#include "scenes/job1/scene5_zones.hpp"

namespace sc {

namespace {
// These are the resting orders that drag5's release row also sets, so the two tables have to
// change together.
constexpr PassZone::Order kBrushDone[] = {{"inst", 0, 32}, {"brush", 0, 33}};
constexpr PassZone::Row kBrushPass{.zone = "brush",
                                   .tint = PassZone::Tint::Building,
                                   .scene = "scene5",
                                   .done_step = "step4",
                                   .drag_holder = "inst",
                                   .drag_class = "drag5",
                                   .done_orders = kBrushDone};
}  // namespace

const PassZone::Row& colider5::pass_row() const { return kBrushPass; }

}  // namespace sc

/*
 * Gives the LayerZone base class scene 8's constant data: one row for filling a layer, one for the
 * sprayer's passes. The behaviour that reads them is in the base.
 */
#include "scenes/job2/scene8_zones.hpp"

namespace sc {

namespace {
constexpr LayerZone::Row kLayer{.scene = "scene8",
                                .done_step = "step6",
                                .drag_class = "drag8a",
                                .hide_arrow_on_take = true,
                                .grip_order = 31,
                                .cement_order = 32};
constexpr PassZone::Row kSprayer{.zone = "kandi",
                                 .entry_log = "Next",
                                 .scene = "scene8",
                                 .done_step = "step8",
                                 .drag_holder = "kandi",
                                 .drag_class = "drag8a"};
}  // namespace

const LayerZone::Row& colider8::layer_row() const { return kLayer; }
// Points at a constant with static storage, so the pointer stays valid after the call.
const PassZone::Row* colider8::pass_row() const { return &kSprayer; }

}  // namespace sc

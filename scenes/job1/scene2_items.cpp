/*
 * Supplies what scene 2's draggable items need from their base classes: a table of rows for the
 * tools, and the scene step that follows a placed rod. All the rows aim at one mixer target.
 */
#include "scenes/job1/scene2_items.hpp"

#include "core/game_manager.hpp"

namespace sc {

namespace {
// Over the mixer opening.
constexpr ToolItem::ArrowTarget kMixer{.point = {-10.84f, -0.61f}};

// The numbers keep a bucket's children above the bucket in both states: 100, 101 and 102 when
// pressed, 5, 6 and 7 after release.
const ToolItem::Row kRows[] = {
    {.name = "cement",
     .press_orders = {{{}, 100}},
     .target = kMixer,
     .release_orders = {{{}, 5}}},
    {.name = "bucket",
     .lift = {{{nullptr, 0}, 101}, {{nullptr, 1}, 102}},
     .small_arrow = "Arrow1",
     .press_orders = {{{}, 100}},
     .target = kMixer,
     .restart_idle = false,
     .release_orders = {{{nullptr, 0}, 6}, {{nullptr, 1}, 7}, {{}, 5}}},
    {.name = "bucket1",
     .lift = {{{nullptr, 0}, 101}, {{nullptr, 1}, 102}},
     .small_arrow = "Arrow5",
     .press_orders = {{{}, 100}},
     .target = kMixer,
     .restart_idle = false,
     .release_orders = {{{nullptr, 0}, 6}, {{nullptr, 1}, 7}, {{}, 5}}},
    {.name = "bal",
     .lift = {{{nullptr, 0}, 101}},
     .small_arrow = "Arrow2",
     .press_orders = {{{}, 100}},
     .target = kMixer,
     .restart_idle = false,
     .release_orders = {{{nullptr, 0}, 6}, {{}, 5}}},
};

constexpr int kRodsBeforeStep7 = 5;
}  // namespace

std::span<const ToolItem::Row> drag2::rows() const { return kRows; }

// The shared count is read at the moment of the call: 4 gives "step6", 5 gives "step7".
SlotItem::SceneStep drag2a::placed_step() const {
    return {"scene2", GameManager::Instance().count < kRodsBeforeStep7 ? "step6" : "step7"};
}

}  // namespace sc

/*
 * Tells the item base classes which step follows a placed piece, and how the tool "inst" and the
 * sprayer "kandi" are ordered and aimed while carried.
 */
#include "scenes/job2/scene8_items.hpp"

#include "core/game_manager.hpp"

namespace sc {

namespace {
using Number = ToolItem::ArrowTarget::Number;

constexpr ToolItem::ArrowTarget kOverLayer{.object = "layer", .number = Number::Count, .above = 0.5f};

const ToolItem::Row kRows[] = {
    {.name = "inst",
     .idle = {"inst", 0},
     .press_orders = {{{"inst", 0}, 125}, {{"handle", 0}, 126}},
     .target = kOverLayer,
     .release_orders = {{{"inst", 0}, 25}, {{"handle", 0}, 26}}},
    {.name = "kandi",
     .pause_named = false,
     .press_orders = {{{}, 126}},
     .target = kOverLayer,
     .release_orders = {{{}, 26}}},
};

constexpr int kFirstPhasePieces = 5;
}  // namespace

// Relies on count still being the placed piece's number: piece 4 reports to step2, piece 5 to
// step11.
SlotItem::SceneStep drag8::placed_step() const {
    return {"scene8", GameManager::Instance().count < kFirstPhasePieces ? "step2" : "step11"};
}

std::span<const ToolItem::Row> drag8a::rows() const { return kRows; }

}  // namespace sc

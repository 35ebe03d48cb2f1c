#pragma once
// The pass zone family: a sprayer ("kandi") or a brush ("brush") passed over
// a wall part. Every entry of the part (tag "tag3") into the zone is one
// pass; moving about inside the part does not count again.
//
// Entry of another collider, on the zone object the row names: the row's
// `entry_log` is written if it has one (whatever enters); then, for a part
// with the row's tag: while the part's alpha is at most 1 it rises by 0.07
// (colour (1, 1, 1, a), or the building colour's r, g, b with `tint`
// Building) and "spray" plays (and the carried tool's trip home after this
// press goes unannounced, Draggable::pass_taken); the first pass after that completes the
// part, in this order: the cue plays (no "spray"), "Arrow" hides, the
// part's and the zone's colliders go off, the drag behaviour `drag_class`
// of `drag_holder` goes, the `done_orders` are set and the scene's
// `done_step` runs. From alpha 0, 15 passes raise a part to 1.05 (single
// precision) and the 16th completes it.
//
// A scene's zone class is a row:
//
//   class colider5 : public PassZone {
//   public:
//       const char* class_name() const override { return "colider5"; }
//   protected:
//       const Row& pass_row() const override { return kRow; }   // in the .cpp:
//   };
//   constexpr PassZone::Order kBrushDone[] = {{"inst", 0, 32}, {"brush", 0, 33}};
//   constexpr PassZone::Row kRow{.zone = "brush", .tint = PassZone::Tint::Building,
//                                .scene = "scene5", .done_step = "step4",
//                                .drag_holder = "inst", .drag_class = "drag5", .done_orders = kBrushDone};
//
// A layer zone class that is also a pass zone runs the same rule (layer_zone.hpp).

#include <span>
#include <string_view>

#include "platform/engine/behaviour.hpp"

namespace sc {

class PassZone : public Behaviour {
public:
    enum class Tint { White, Building };
    // A sorting order set on completion: `object`'s child `child` (-1 = the object itself).
    struct Order {
        const char* object = nullptr;
        int child = -1;
        int order = 0;
    };
    struct Row {
        const char* zone = nullptr;        // the zone's own object ("kandi", "brush"); elsewhere nothing happens
        const char* entry_log = nullptr;   // written on every entry; nullptr = none
        const char* part_tag = "tag3";
        float pass_step = 0.07f;
        Tint tint = Tint::White;
        const char* sound = "spray";
        const char* scene = nullptr;       // the scene object whose step runs on completion
        const char* done_step = nullptr;   // "step7", "step8", "step4"
        const char* drag_holder = nullptr; // whose drag behaviour goes on completion
        const char* drag_class = nullptr;
        std::span<const Order> done_orders{};
    };

    // Called by the engine at the physics step in which `other` began to
    // overlap the zone: one pass (above).
    void on_trigger_enter(GameObject& other) override;

    // The rule, for any behaviour acting as the zone `zone` (a layer zone
    // class that is also a pass zone calls it).
    static void pass(Behaviour& zone, const Row& row, GameObject& other);

protected:
    virtual const Row& pass_row() const = 0;
};

}  // namespace sc

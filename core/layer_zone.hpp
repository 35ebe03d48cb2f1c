#pragma once
// The layer zone family: a mortar or cement layer "layer"+N that takes the
// tool "inst" over when it is carried in, fills while the tool rests there
// and, once full, switches itself and the tool off and calls the scene on.
//
// Entry of another collider, if the zone's tag takes tools (`take_tag`, or
// any of "tag1".."tag4"): log "sjasjd"; for "inst" only: its drag behaviour
// (`drag_class`) goes, so no release follows; the grip plays the state of
// the zone's tag ("tag1" "leftwall", logged "caling for animationS" first;
// "tag2" "backandfront"; "tag3" "rightwall"; "tag4" "smallwal"); "Arrow"
// hides if the row says so; the tool is put at the zone's first child, z 0.
//
// Stay of "inst" (once per physics step), in a zone tagged "tag1".."tag4":
// while the zone's alpha is at most 1 it rises by 0.007 (colour (1, 1, 1, a))
// and the cement load's falls by 0.007; the first stay after that completes
// the layer, in this order: the grip's animator is disabled, the cue plays,
// the animator is reset, "Arrow" hides, the tool's and the zone's colliders
// go off, the grip's sprite takes `grip_order` and the cement's
// `cement_order`, and the scene's `done_step` runs. From alpha 0 the 144th
// stay completes (143 single-precision steps of 0.007 pass 1).
//
// A scene's zone class is a row:
//
//   class colider3 : public LayerZone {
//   public:
//       const char* class_name() const override { return "colider3"; }
//   protected:
//       const Row& layer_row() const override { return kRow; }   // in the .cpp:
//   };
//   constexpr LayerZone::Row kRow{.scene = "scene3", .done_step = "step4", .drag_class = "drag3",
//                                 .grip_order = 21, .cement_order = 22};
//
// A class that also takes sprayer passes (colider4 and colider8 sit on the
// layers and on "kandi") returns its pass row from pass_row (pass_zone.hpp).

#include <string_view>

#include "core/pass_zone.hpp"
#include "platform/engine/behaviour.hpp"

namespace sc {

class LayerZone : public Behaviour {
public:
    struct Row {
        const char* scene = nullptr;       // the scene object whose step completes the layer
        const char* done_step = nullptr;   // "step4", "step6"
        const char* drag_class = nullptr;  // the tool's drag behaviour, removed on entry
        const char* take_tag = nullptr;    // only zones with this tag take the tool; nullptr = "tag1".."tag4"
        bool hide_arrow_on_take = false;   // "Arrow" hides when the tool is taken over
        int grip_order = 21;               // sorting orders on completion
        int cement_order = 22;
        const char* tool = "inst";
        const char* grip = "handle";
        const char* cement = "cement";
        float fill_step = 0.007f;
    };

    // Called by the engine at the physics step in which `other` began to
    // overlap the zone: takes the tool over (above), then the pass rule of
    // pass_row if the class has one.
    void on_trigger_enter(GameObject& other) override;
    // Called by the engine once per physics step while `other` overlaps:
    // fills the layer, or completes it.
    void on_trigger_stay(GameObject& other) override;

    // The two rules, for tests and for classes that run them themselves.
    void take_tool(GameObject& other);
    void fill(GameObject& other);

    // True for the tags "tag1".."tag4", which pick the grip's state.
    static bool layer_tag(std::string_view tag);

protected:
    virtual const Row& layer_row() const = 0;
    // The pass row of a class that is also a pass zone; nullptr = none.
    virtual const PassZone::Row* pass_row() const { return nullptr; }

private:
    void complete(GameObject& tool);
};

}  // namespace sc

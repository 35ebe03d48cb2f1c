#pragma once
// The slot family of draggable items: a piece with a silhouette object named
// after it with "a" appended ("rod1" has "rod1a"). Picking it up shows the
// silhouette as a half-transparent shadow; the piece snaps into place the
// moment it comes within 0.4 of the silhouette in x and in y, and the scene
// moves on; letting it go elsewhere hides the shadow and sends it home.
//
// A class names the scene step its placement calls:
//
//   SceneStep placed_step() const override { return {"scene3", "step6"}; }

#include <string>

#include "core/draggable.hpp"

namespace sc {

class SlotItem : public Draggable {
public:
    // The step operation invoked on the scene object named `scene`.
    struct SceneStep {
        const char* scene;
        const char* step;
    };

    // If first_object lies strictly within 0.4 of second_object in both x and
    // y, in this order: destroys this class's component on first_object (no
    // release follows); calls the scene step; parks first_object at
    // (20, 20, 0); shows second_object (1, 1, 1, 1); plays the cue; gives
    // first_object sorting order -1. Otherwise does nothing.
    void place_sprites(const std::string& first_object, const std::string& second_object);

    // The silhouette's name: the item's name followed by "a".
    std::string silhouette() const;

protected:
    // Read at the moment of placement (it may depend on GameManager's count).
    virtual SceneStep placed_step() const = 0;

    // Shadow (0, 0, 0, 0.5) on the silhouette, sorting order 200, click.
    void press() override;
    // The snap test after every move.
    void dragged() override;
    // Silhouette hidden (0, 0, 0, 0), sorting order 60, back to `pos`.
    void release() override;
};

}  // namespace sc

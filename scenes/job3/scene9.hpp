#pragma once
// Job 3, first scene: the player drops four items into a basket, in any
// order; the basket is carried away; then seven building pieces drop in one
// at a time and the player fits each onto its outline; "next" leads to
// "scene11".
//
// GameManager's count counts the items in the basket (0..4), then, reset to
// 0, which piece is in play (1..7).
//
//   start   count 0 -> step1: the four items pulse and can be dragged
//   step2   an item has dropped into the basket (its colider9 calls it);
//           after the fourth, step3a 2 s later
//   step3a  the basket leaves -> step3
//   step3   the next piece drops in and pulses, and can be dragged
//   step4   a piece fits (its drag9a calls it): the next piece, or after the
//           seventh, loadscene; nxt_btn loads "scene11"

#include "core/scene_script.hpp"

namespace sc {

class GameObject;

class scene9 : public SceneScript {
public:
    scene9() : SceneScript({"scene11"}) {}
    const char* class_name() const override { return "scene9"; }
    const Operations& operations() const override;

    // When the scene starts: count 0, then step1.
    void start() override;

    void step1();
    // `item` is the item that landed; it is not otherwise used.
    void step2(GameObject& item);
    void step3a();
    void step3();
    void step4();
};

}  // namespace sc

#pragma once
// Job 2, last scene: the player switches on the water pump "motor"; while it
// runs the water "Plane" rises for 5 s, the cue plays, and "next" unlocks job
// 3 and returns to the level-select screen "scene1".
//
// The chain of steps:
//   start  "p1".."p4" take the building colour -> step1
//   step1  the arrow points at the motor; the motor can be tapped
//   btn    the pump runs and the water rises (5 s) -> loadscene
//   loadscene  "next" pulses; nxt_btn writes "level3_saves" (while 0) and loads "scene1"

#include "core/game_manager.hpp"
#include "core/scene_script.hpp"

namespace sc {

class scene10 : public SceneScript {
public:
    scene10() : SceneScript({.next_scene = "scene1", .progress_key = kLevel3Saves}) {}
    const char* class_name() const override { return "scene10"; }
    const Operations& operations() const override;

    // When the scene starts: the building is coloured, then step1.
    void start() override;

    void step1();
    void btn();

private:
    void pump_done();
};

}  // namespace sc

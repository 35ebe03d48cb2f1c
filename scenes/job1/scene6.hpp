#pragma once
// Job 1, last scene: the building stands in the colour chosen in scene 5 and
// the child fits ten items "item1".."item10" onto their outlines, one at a
// time, while the camera moves along the building in three stops. The end
// shows a video ad; "next" unlocks job 2 and returns to the level select.
//
// The chain of steps, in the order they happen:
//   start   "p1".."p4" take the stored colour (palette entry 0 while none is)
//           -> step1
//   step1   the camera moves to its next stop -> step2
//   step2   the next item drops onto its landing spot and pulses; then it
//           can be carried (drag6), and fitting it calls step3
//   step3   after items 1 and 6 -> step1; after 2..5 and 7..9 -> step2;
//           after the tenth -> loadscene (a video ad, "next" pulses);
//           nxt_btn sets "level2_saves" to 1 while it reads 0, loads "scene1"

#include "ads/zelo_ads_manager.hpp"
#include "core/game_manager.hpp"
#include "core/scene_script.hpp"

namespace sc {

class scene6 : public SceneScript {
public:
    scene6()
        : SceneScript({.next_scene = "scene1",
                       .progress_key = kLevel2Saves,
                       .also = &ZeloAdsManager::ShowVideoAd,
                       .showcase = {{-5.6f, -5.5f}, {17.2f, 5.2f}}}) {}
    const char* class_name() const override { return "scene6"; }
    const Operations& operations() const override;

    // When the scene starts: the building takes its colour, count and
    // camera_count go to 0, then step1.
    void start() override;

    void step1();
    void step2();
    void step3();

};

}  // namespace sc

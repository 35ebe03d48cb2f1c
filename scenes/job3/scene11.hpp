#pragma once
// Job 3, the end screen: the finished building stands in the colour chosen
// in job 1, "balling" drifts to and fro in front of it at random, and three
// pulsing buttons slide in: "home" (the main menu), "replay" (the level
// select) and "rate_us" (the store's rating page). An interstitial shows
// as it opens.
//
//   start    a fresh interstitial; the building coloured; step1; step14
//   step1    "balling" drifts to x = 1, 2 or 3 (at random) over 6 s, then again
//   step14   the interstitial shows and the next one loads; the buttons are
//            enabled, pulse and slide into a column
//   ree      "replay": to "scene1"
//   ho       "home": to "mainmenu"
//   rate     "rate_us": the rating link; the scene stays

#include "core/scene_script.hpp"

namespace sc {

class scene11 : public SceneScript {
public:
    scene11() : SceneScript({}) {}
    const char* class_name() const override { return "scene11"; }
    const Operations& operations() const override;

    // When the scene starts: the set-up, in the order above.
    void start() override;

    // The x of the drift's current target: 1, 2 or 3.
    int num = 0;

    void step1();
    void step14();
    // Picks a new `num` and moves nothing; nothing calls it.
    void generateRandomNumber();
    void rate();
    void ree();
    void ho();
};

}  // namespace sc

#pragma once
// Job 1, first scene: the player fills the concrete mixer with cement,
// water, stones and sand and starts it; lays nine iron rods on two loaders
// that drive them away; then taps the concrete truck's drum, the base grows
// and fades in, the truck leaves and "next" leads to "scene3".
//
// The chain of steps, in the order they happen:
//   start   -> step1    the cement sack pulses and can be dragged
//   step2   cement      poured (the zone calls it); then the water bucket
//   step3   water       poured; then the stone bucket
//   step3a  stones      poured; then the sand bucket
//   step4   sand        slides in; then the mixer "body" can be tapped
//   btn     the mixer starts -> step5: rods 1 to 4 pulse and can be dragged
//   step6   each of rods 1 to 4; after the fourth, loader 1 leaves, loader 2 comes -> step7
//   step7   rods 5 to 9, one at a time; loader 2 moves on after rod 6, leaves after rod 9 -> step8
//   step8   the truck drives up; its drum "body2" can be tapped
//   btn2    the base grows; countdown fades it in, then the truck leaves -> loadscene
//   loadscene  the truck's engine stops, "next" pulses; nxt_btn loads "scene3"

#include "core/scene_script.hpp"
#include "platform/base/routine.hpp"

namespace sc {

class scene2 : public SceneScript {
public:
    scene2() : SceneScript({.next_scene = "scene3", .stop_sounds = {"truck_move"}}) {}
    const char* class_name() const override { return "scene2"; }
    const Operations& operations() const override;

    // Scene data may give `sum` a start value (default 0).
    void read_fields(const Fields& f) override;
    // When the scene starts: a fresh interstitial is loaded, then step1.
    void start() override;

    // The alpha the fading base takes next.
    float sum = 0;

    // --- Mixing the concrete ---
    void step1();
    void step2();
    void step3();
    void step3a();
    void step4();
    void btn();
    void step5();

    // --- Loading the rods and laying the base ---
    void step6();
    void step7();
    void step8();
    void btn2();
    // One pass of the base's fade after `duration` seconds; a pass that
    // finds the base not yet past alpha 1 fades it one step and starts the
    // next pass (0.6 s), else sends the truck away.
    Routine countdown(float duration);

private:
    // How an ingredient's load leaves it while it tips over the mixer.
    enum class Effect { SlideAway, ShrinkAway };
    struct Pour {
        const char* item;
        const char* particles;
        const char* effect_target;
        Effect effect;
        const char* next_arrow;
        const char* next_item;
    };

    // The four stages of tipping an ingredient into the mixer.
    void pour(const Pour& p);
    void tip_out(const Pour& p);
    void tip_back(const Pour& p);
    void put_away(const Pour& p);
    void offer(const char* arrow, const char* item);

    // The sand: the bucket comes, the sand slides in, the bucket goes.
    void slide_sand_in();
    void take_sand_bucket_away();

    // step6's chain: loader 1 leaves, the camera follows, loader 2 comes.
    void follow_loader();
    void bring_loader2();
    void loader2_arrived();
    // step7's moves of loader 2.
    void move_loader2_on();
    void send_loader2_away();
    // step8's truck and the end of the fade.
    void bring_truck();
    void truck_arrived();
    void send_truck_away();

    // A rod pulses and can be dragged.
    void pulse_rod(int n);
};

}  // namespace sc

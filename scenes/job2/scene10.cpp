/*
 * Runs the scene from a single tap: start colours the building and makes the motor live, btn
 * starts a 5 s scale tween of "Plane", and that tween's completion, not a separate timer, leads
 * through pump_done to loadscene.
 */
#include "scenes/job2/scene10.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr Vec3 kWaterFull{11.14f, 3, 2.79f};  // the water's scale when the pump stops
constexpr float kPumpTime = 5;
constexpr const char* kPool = "pool";   // the cheer bursts over the pool the pump filled
}  // namespace

const Operations& scene10::operations() const {
    static const Operations ops = Operations{}
        .add_all(SceneScript::operations())
        .add("step1", &scene10::step1)
        .add("btn", &scene10::btn);
    return ops;
}

void scene10::start() {
    colour_building();
    step1();
}

void scene10::step1() {
    show("Arrow");
    enable_button("motor", true);
}

void scene10::btn() {
    play_sound("water_pump");
    hide("Arrow");
    // Turned off before the tween starts, so a second tap cannot begin another rise.
    enable_button("motor", false);
    engine().tweens()
        .scale(find("Plane"), kWaterFull, kPumpTime)
        .ease(ease::linear)
        .on_complete(guard([this] { pump_done(); }));
}

void scene10::pump_done() {
    cue(kPool);
    stop_sound("water_pump");
    loadscene();
}

}  // namespace sc

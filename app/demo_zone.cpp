/*
 * Turns what happens to the demo object into debug lines that a script can wait for: trigger
 * contacts, button presses and the back key, which also restarts the scene.
 */
#include "app/demo_zone.hpp"

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void DemoZone::on_trigger_enter(GameObject& other) { write_log("enter " + other.name()); }

void DemoZone::on_trigger_exit(GameObject& other) { write_log("leave " + other.name()); }

void DemoZone::update() {
    if (!engine().input().back_released) return;
    write_log("back");
    engine().load_scene(engine().scene_name());
}

const Operations& DemoZone::operations() const {
    // Built on the first call and shared by every DemoZone after that.
    static const Operations ops = Operations{}.add("pressed", &DemoZone::pressed).add("quit", &DemoZone::quit);
    return ops;
}

void DemoZone::pressed(int n) { write_log("pressed " + std::to_string(n)); }

void DemoZone::quit() { engine().quit(); }

}  // namespace sc

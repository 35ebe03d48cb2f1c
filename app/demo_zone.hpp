#pragma once
// The demo scene's zone and button target: writes a debug line for every
// object that enters or leaves its trigger and for each press; the back key
// reloads the scene and "quit" ends the game.

#include "platform/engine/behaviour.hpp"

namespace sc {

class DemoZone : public Behaviour {
public:
    const char* class_name() const override { return "DemoZone"; }
    // Called at the physics step when another collider enters / leaves this object's trigger.
    void on_trigger_enter(GameObject& other) override;
    void on_trigger_exit(GameObject& other) override;
    // Every frame: a released back key writes "back" and asks for the scene again.
    void update() override;
    const Operations& operations() const override;

    // "pressed": the demo button's operation; with an argument it is written too.
    void pressed(int n);
    // "quit": asks the game to end.
    void quit();
};

}  // namespace sc

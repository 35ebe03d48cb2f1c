#pragma once
// Cracks that burst: when another object's 2D collider enters this object's
// 2D trigger, the other object is destroyed and, by its name ("crack1" ..
// "crack11"), the particle systems of its burst play, each only if it is not
// already playing. A burst particle object that also has an audio source
// sounds with it. Two debug lines name the two objects ("Trigger " + name).

#include "platform/behaviour.hpp"

namespace sc {

class CollisionScript : public Behaviour {
public:
    const char* class_name() const override { return "CollisionScript"; }
    // Called at a physics step when another collider begins to overlap this
    // object's: the burst of the other's name, if it has one.
    void on_trigger_enter(GameObject& other) override;

private:
    void burst(const char* particle_object);
};

}  // namespace sc

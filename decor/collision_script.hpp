#pragma once
// Cracks that burst: when another object's 2D collider enters this object's
// 2D trigger, the other object is destroyed and, by its name ("crack1" ..
// "crack11"), the particle systems of its burst play, each only if it is not
// already playing. A burst particle object that also has an audio source
// sounds with it. Two debug lines name the two objects ("Trigger " + name).

#include <functional>
#include <string>

#include "platform/engine/behaviour.hpp"

namespace sc {

// The burst of the crack named `crack`, played for `by`: its particle
// objects, each only if it is not already playing (with its audio source,
// if it has one), and `line` called with the burst's debug line at its place
// (none when `line` is empty). False for a name that has no burst.
bool play_burst(Behaviour& by, const std::string& crack, const std::function<void(const std::string&)>& line = {});

class CollisionScript : public Behaviour {
public:
    const char* class_name() const override { return "CollisionScript"; }
    // Called at a physics step when another collider begins to overlap this
    // object's: the burst of the other's name, if it has one.
    void on_trigger_enter(GameObject& other) override;
};

}  // namespace sc

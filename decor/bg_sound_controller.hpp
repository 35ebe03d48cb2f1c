#pragma once
// The one background-music object of the whole run. The first object with
// this behaviour to wake is kept across scene loads; any later one (a scene
// loaded again, or another scene with its own music object) destroys its own
// object as it wakes, so the music already playing goes on alone. The music
// itself is the object's audio source, from the scene data.

#include "platform/engine/behaviour.hpp"
#include "platform/base/handle.hpp"

namespace sc {

class BgSoundController : public Behaviour {
public:
    const char* class_name() const override { return "BgSoundController"; }

    // Called once when its object is first active, before anything starts:
    // becomes the one instance and keeps its object across scene loads, or,
    // when another instance exists, stops its own sound and destroys its object.
    void awake() override;

    // The surviving instance, nullptr while there is none.
    static BgSoundController* instance() { return instance_.get(); }

private:
    // Empties itself when the instance is freed (its engine gone, in tests).
    static inline Handle<BgSoundController> instance_;
};

}  // namespace sc

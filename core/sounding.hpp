#pragma once
// The "well done" cue, on the scene object "particles": each call plays the
// next of ten voice / sound / particle sets, cycling across scenes.

#include "platform/engine/behaviour.hpp"
#include "platform/base/math.hpp"

namespace sc {

class sounding : public Behaviour {
public:
    const char* class_name() const override { return "sounding"; }
    const Operations& operations() const override;

    // Advances GameManager::snd (1..10, then 1 again) and plays the audio of
    // "greet"+snd and "task"+snd and the particles of "pr"+snd.
    void all_sound();
    // The same, the particles bursting at `where` (world) instead of at their object.
    void all_sound_at(Vec3 where);

private:
    void cheer(const Vec3* where);
};

// Plays the cue of the current scene: all_sound of the "particles" object.
// For scene scripts, items and zones alike. With a place, the burst starts
// there: where the player has just acted (the dropped item, the filled part).
void play_cue(const Behaviour& from);
void play_cue(const Behaviour& from, Vec3 where);

}  // namespace sc

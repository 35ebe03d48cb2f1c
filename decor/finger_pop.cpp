/*
 * Checks each new press against the balloon names, then destroys the balloon and plays its burst
 * through play_burst.
 */
#include "decor/finger_pop.hpp"

#include <algorithm>

#include "decor/collision_script.hpp"
#include "platform/engine/engine.hpp"
#include "platform/base/fields.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void FingerPop::read_fields(const Fields& f) {
    balloons_ = f.get_strings("balloons");
    sound_ = f.require_string("popSound");
}

void FingerPop::awake() {
    for (const std::string& name : balloons_) find(name).collider().scene_press = true;
}

void FingerPop::update() {
    if (!engine().input().pointer_down) return;
    GameObject* hit = engine().pressed_object();
    // A balloon already being destroyed is passed over, so it does not pop twice.
    if (!hit || hit->destroying() || std::find(balloons_.begin(), balloons_.end(), hit->name()) == balloons_.end()) return;
    // Copied before the destroy because play_burst needs the name afterwards.
    const std::string name = hit->name();
    hit->destroy();
    play_burst(*this, name);
    engine().ui_sounds().play(sound_);
}

}  // namespace sc

/*
 * Times a press by storing the engine time at its start and comparing the time elapsed with hold
 * on later frames, then opens the sound settings through the first GrownUps overlay found.
 */
#include "frontend/parents_button.hpp"

#include "platform/engine/engine.hpp"
#include "platform/base/fields.hpp"
#include "frontend/grown_ups.hpp"

namespace sc {

void ParentsButton::read_fields(const Fields& f) { hold = f.get_float("hold", hold); }

void ParentsButton::on_pointer_down() {
    held_ = true;
    since_ = engine().time().time;
}

void ParentsButton::on_pointer_up() { held_ = false; }

void ParentsButton::update() {
    if (!held_) return;
    const Input& in = engine().input();
    if (!in.pointer_held) {
        held_ = false;
        return;
    }
    if (engine().time().time - since_ < hold) return;
    // Cleared before opening, so one long press triggers this once.
    held_ = false;
    for (Overlay* o : engine().overlays())
        if (auto* gate = dynamic_cast<GrownUps*>(o)) {
            gate->open_sound_settings();
            return;
        }
    write_log("warning: no grown-ups' gate in this game: the sound settings cannot open");
}

}  // namespace sc

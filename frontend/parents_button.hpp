#pragma once
// The quiet way in to the parents' sound settings: a small grey gear in a
// corner of the main menu that opens the grown-ups' gate (and behind it the
// settings) only when held down for `hold` seconds, so a child's taps pass
// it by. A press that leaves the gear or lifts early does nothing.

#include "platform/engine/behaviour.hpp"

namespace sc {

class ParentsButton : public Behaviour {
public:
    const char* class_name() const override { return "ParentsButton"; }
    // Scene data: "hold" (seconds, default 2).
    void read_fields(const Fields& f) override;
    // Called by the engine on a press on the object's collider.
    void on_pointer_down() override;
    // Called by the engine when the press ends (on the collider or not).
    void on_pointer_up() override;
    // Called every frame: a press held long enough opens the gate.
    void update() override;

    float hold = 2;

private:
    bool held_ = false;
    float since_ = 0;
};

}  // namespace sc

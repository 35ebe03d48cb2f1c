#pragma once
// A scrolling background: the texture of its sprite's shared material slides
// along x as the game runs, `speed` texture widths a second, so every sprite
// with that material scrolls together. It also starts the particle effect of
// the scene object "collision" (drawn at sorting order 50).
//
// Every frame it writes the debug line "X1 :" followed by the offset.

#include "platform/engine/behaviour.hpp"
#include "platform/base/math.hpp"

namespace sc {

struct Material;

class bgScrollling : public Behaviour {
public:
    const char* class_name() const override { return "bgScrollling"; }
    // Scene data: "speed", texture widths a second (default 0).
    void read_fields(const Fields& f) override;
    // Called once before the first update: keeps the material's offset and
    // starts the particles of "collision" and its children.
    void start() override;
    // Every frame: offset x = time since the game started x speed, wrapped into [0, 1).
    void update() override;
    // Called when the component stops being enabled and active: the material
    // gets back the offset it had when this started.
    void on_disable() override;

    float speed = 0;
    Vec2 savedOffset{0, 0};

private:
    Material& material() const;
    bool saved_ = false;
};

}  // namespace sc

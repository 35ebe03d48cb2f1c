/*
 * Slides a shared material's texture by working the offset out from the engine clock each frame,
 * not by adding up steps. start keeps the offset that on_disable puts back.
 */
#include "decor/bg_scrollling.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/base/fields.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr const char* kParticles = "collision";
constexpr int kParticleOrder = 50;

// An object without a particle system still passes the call on to its children.
void play_hierarchy(GameObject& o) {
    if (auto* p = o.get<ParticleSystem>()) p->play();
    for (GameObject* c : o.children()) play_hierarchy(*c);
}

std::string number(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}
}  // namespace

void bgScrollling::read_fields(const Fields& f) { speed = f.get_float("speed", 0); }

Material& bgScrollling::material() const {
    const std::string& name = object().sprite().material;
    if (name.empty()) throw ScriptError("object \"" + object().name() + "\" has no shared material");
    return engine().material(name);
}

void bgScrollling::start() {
    savedOffset = material().texture_offset;
    saved_ = true;
    GameObject& effect = find(kParticles);
    effect.particles().order = kParticleOrder;
    play_hierarchy(effect);
}

void bgScrollling::update() {
    float x = std::fmod(engine().time().time * speed, 1.0f);
    // fmod keeps the sign of its first argument: time 2.5 at speed -0.5 gives -0.25, which becomes
    // 0.75.
    if (x < 0) x += 1;
    if (x >= 1) x = 0;  // a tiny negative remainder rounds up to 1
    write_log("X1 :" + number(x));
    material().texture_offset = {x, 0};
}

void bgScrollling::on_disable() {
    // Without the flag, a disable before start would overwrite the material's offset with the
    // default zero.
    if (saved_) material().texture_offset = savedOffset;
}

}  // namespace sc

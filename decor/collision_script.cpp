/*
 * Looks a crack's name up in a fixed table and plays the particle objects listed there.
 * on_trigger_enter logs and destroys the object that entered, then passes its name to play_burst.
 * That function finds objects through the behaviour it is given, so other behaviours can use it as
 * well.
 */
#include "decor/collision_script.hpp"

#include <string>
#include <vector>

#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
// One burst: the particle objects played, in order, and the debug line
// written before the particle at index `line_before` (-1 = none).
struct Burst {
    const char* crack;
    std::vector<const char*> particles;
    const char* line = nullptr;
    int line_before = -1;
};

const Burst kBursts[] = {
    {"crack1", {"crackParticle1", "crackParticle2"}, "crack1*******", 0},
    {"crack2", {"crackParticle3", "crackParticle4", "crackParticle5"}, "crack2", 1},
    {"crack3", {"crackParticle6"}},
    {"crack4", {"crackParticle7", "crackParticle8"}},
    {"crack5", {"crackParticle9"}},
    {"crack6", {"crackParticle10", "crackParticle11", "crackParticle12"}},
    {"crack7", {"crackParticle13", "crackParticle14"}},
    {"crack8", {"crackParticle15"}},
    {"crack9", {"crackParticle16"}},
    {"crack10", {"crackParticle17", "crackParticle18"}},
    {"crack11", {"crackParticle19", "crackParticle20"}},
};

// An object without a collider counts as not 2D.
bool is_2d(const GameObject& o) {
    const Collider* c = o.get<Collider>();
    return c && c->kind == ColliderKind::Box2D;
}
}  // namespace

void CollisionScript::on_trigger_enter(GameObject& other) {
    if (!is_2d(object()) || !is_2d(other)) return;
    // Copied: the object goes at the end of the frame, its name with it.
    const std::string name = other.name();
    write_log("Trigger " + object().name());
    write_log("Trigger " + name);
    // Destroyed whatever its name; one without a burst plays nothing.
    other.destroy();
    play_burst(*this, name, [this](const std::string& line) { write_log(line); });
}

bool play_burst(Behaviour& by, const std::string& crack, const std::function<void(const std::string&)>& line) {
    for (const Burst& b : kBursts) {
        if (crack != b.crack) continue;
        for (int i = 0; i < int(b.particles.size()); ++i) {
            // For "crack2" the line falls after crackParticle3 and before crackParticle4. It comes
            // ahead of the playing check, so it is written even if that particle is skipped.
            if (i == b.line_before && line) line(b.line);
            GameObject& o = by.find(b.particles[size_t(i)]);
            ParticleSystem& p = o.particles();
            // Skips the sound along with the particles.
            if (p.playing) continue;
            p.play();
            if (auto* a = o.get<AudioSource>()) a->play();
        }
        // True means the name has a burst, even if its particles were all playing already.
        return true;
    }
    return false;
}

}  // namespace sc

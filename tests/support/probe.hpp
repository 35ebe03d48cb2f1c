/*
 * Hooks and operations funnel into one private method, which appends "id:event" to a vector the
 * probe does not own, so probes sharing that vector leave one interleaved order to compare. The
 * fixture supplies such a vector and builds objects in the engine it inherits.
 */
#pragma once
// A behaviour that writes down every hook it receives, and a fixture with a
// camera, boxes and screen points, for tests of the frame's order of events.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc::test {

// Records every hook it receives, by name, into a shared journal.
class Probe : public Behaviour {
public:
    explicit Probe(std::vector<std::string>& journal, std::string id = "p") : j_(journal), id_(std::move(id)) {}
    const char* class_name() const override { return "Probe"; }
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void on_trigger_enter(GameObject& o) override { note("enter " + o.name()); }
    void on_trigger_stay(GameObject& o) override { note("stay " + o.name()); }
    void on_trigger_exit(GameObject& o) override { note("exit " + o.name()); }
    void on_pointer_down() override { note("down"); }
    void on_pointer_drag() override { note("drag"); }
    void on_pointer_up() override { note("up"); }
    void on_destroy() override { note("destroy"); }
    // The table is built on the first call and shared by all probes; it holds member pointers, so
    // it stores nothing about a particular probe.
    const Operations& operations() const override {
        static const Operations ops =
            Operations{}.add("ping", &Probe::ping).add("count", &Probe::count).add("take", &Probe::take);
        return ops;
    }
    void ping() { note("ping"); }
    void count(int n) { note("count " + std::to_string(n)); }
    void take(GameObject& o) { note("take " + o.name()); }

    // Matches whole entries under this probe's own id: for id "p", tally("enter box") counts
    // "p:enter box", while tally("enter") does not.
    int tally(const std::string& what) const {
        int n = 0;
        for (auto& e : j_)
            if (e == id_ + ":" + what) ++n;
        return n;
    }

private:
    void note(const std::string& s) { j_.push_back(id_ + ":" + s); }
    // A reference, so the vector must outlive the probe.
    std::vector<std::string>& j_;
    std::string id_;
};

class Frame : public EngineTest {
protected:
    GameObject& camera() {
        GameObject& cam = engine.create_object("Main Camera");
        cam.set_tag("MainCamera");
        cam.set_position({0, 0, -10});
        cam.add<Camera>();
        return cam;
    }
    GameObject& box(const std::string& name, Vec3 at, bool trigger = false, int order = 0) {
        GameObject& o = engine.create_object(name);
        o.set_position(at);
        auto& c = o.add<Collider>();
        c.size = {1, 1, 0};
        c.trigger = trigger;
        // The order goes to the sprite alone; the collider is given none.
        o.add<Sprite>().order = order;
        return o;
    }
    // Drops the third component of the projected point.
    Vec2 screen(Vec3 world) {
        Vec3 s = engine.world_to_screen(world);
        return {s.x, s.y};
    }
    // Starts empty in each test, as GoogleTest constructs a new fixture every time.
    std::vector<std::string> journal;
};

}  // namespace sc::test

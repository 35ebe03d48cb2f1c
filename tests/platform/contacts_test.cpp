// Trigger contacts against the pointer: a drop counts where the child let go,
// whether or not a physics step falls in that frame.

#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/probe.hpp"

namespace sc {
namespace {

using test::Probe;

// Follows the pointer while held and goes home when let go, as the game's
// draggable items do.
class Carried : public Behaviour {
public:
    explicit Carried(std::vector<std::string>& journal) : j_(journal) {}
    const char* class_name() const override { return "Carried"; }
    void start() override { home_ = object().position(); }
    void on_pointer_drag() override {
        Vec3 p = engine().screen_to_world({engine().input().pointer.x, engine().input().pointer.y, 0});
        object().set_position({p.x, p.y, 0});
    }
    void on_pointer_up() override {
        j_.push_back("up");
        object().set_position(home_);
    }

private:
    std::vector<std::string>& j_;
    Vec3 home_;
};

class Contacts : public test::EngineTest {};

TEST_F(Contacts, ADropLetGoInAFrameWithoutAPhysicsStepEntersBeforeTheReleaseAndCountsOnce) {
    // Physics twice a second: the frames of the drag and the release have no step.
    EngineConfig cfg = config();
    cfg.physics_step = 0.5f;
    Engine e(cfg, log, settings, registry);
    GameObject& cam = e.create_object("Main Camera");
    cam.set_position({0, 0, -10});
    cam.add<Camera>();
    auto box = [&](const char* name, Vec3 at, bool trigger) -> GameObject& {
        GameObject& o = e.create_object(name);
        o.set_position(at);
        o.add<Collider>().trigger = trigger;
        o.add<Sprite>();
        return o;
    };
    GameObject& zone = box("zone", {4, 0, 0}, true);
    GameObject& item = box("item", {0, 0, 0}, false);
    std::vector<std::string> journal;
    zone.add_behaviour<Probe>(journal, "z");
    item.add_behaviour<Carried>(journal);
    auto screen = [&](Vec3 w) {
        Vec3 s = e.world_to_screen(w);
        return Vec2{s.x, s.y};
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) e.step(test::kFrame);
    };
    auto events = [&] {  // the contacts and the release, without the zone's updates
        std::vector<std::string> out;
        for (auto& j : journal)
            if (j != "z:update") out.push_back(j);
        return out;
    };
    frames(1);
    journal.clear();
    e.input().press(screen({0, 0, 0}));
    frames(1);
    e.input().move(screen({4, 0, 0}));
    frames(1);  // the item is drawn on the zone at the end of this frame
    e.input().release();
    frames(1);
    std::vector<std::string> want{"z:enter item", "up"};
    EXPECT_EQ(events(), want) << "the contact the child saw comes before the release";
    EXPECT_EQ(item.position(), (Vec3{0, 0, 0}));
    frames(30);  // the next physics step: the item has gone home
    want.push_back("z:exit item");
    EXPECT_EQ(events(), want) << "no second enter, no stay for the test at the release";
}

}  // namespace
}  // namespace sc

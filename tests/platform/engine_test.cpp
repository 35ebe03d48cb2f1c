// The engine's frame: lifecycle order, end-of-frame destruction, physics
// contacts, pointer routing and timed calls.

#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

using test::EngineTest;
using test::kFrame;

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
    const Operations& operations() const override {
        static const Operations ops = Operations{}.add("ping", &Probe::ping).add("count", &Probe::count);
        return ops;
    }
    void ping() { note("ping"); }
    void count(int n) { note("count " + std::to_string(n)); }

    int tally(const std::string& what) const {
        int n = 0;
        for (auto& e : j_)
            if (e == id_ + ":" + what) ++n;
        return n;
    }

private:
    void note(const std::string& s) { j_.push_back(id_ + ":" + s); }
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
        o.add<Sprite>().order = order;
        return o;
    }
    Vec2 screen(Vec3 world) {
        Vec3 s = engine.world_to_screen(world);
        return {s.x, s.y};
    }
    std::vector<std::string> journal;
};

TEST_F(Frame, StartRunsOnceBeforeFirstUpdateAfterAwakeAndEnable) {
    GameObject& o = engine.create_object("o");
    o.add_behaviour<Probe>(journal);
    frames(2);
    std::vector<std::string> want{"p:awake", "p:enable", "p:start", "p:update", "p:update"};
    EXPECT_EQ(journal, want);
}

TEST_F(Frame, BehaviourAddedDuringAFrameStartsBeforeItsFirstEvent) {
    camera();
    GameObject& item = box("item", {0, 0, 0});
    frames(1);
    // Added and pressed in the same frame: the press must find it started.
    item.add_behaviour<Probe>(journal);
    journal.clear();
    engine.input().press(screen({0, 0, 0}));
    frames(1);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "p:start");
    EXPECT_EQ(journal[1], "p:down");
}

TEST_F(Frame, DestructionTakesEffectAtTheEndOfTheFrame) {
    GameObject& o = engine.create_object("doomed");
    auto& p = o.add_behaviour<Probe>(journal);
    engine.create_object("child").set_parent(&o);
    frames(1);
    Handle<GameObject> h(&o);
    Handle<Behaviour> hb(&p);
    o.destroy();
    EXPECT_NE(engine.find("doomed"), nullptr) << "still there until the frame ends";
    frames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hb);
    EXPECT_EQ(engine.find("child"), nullptr);
    EXPECT_EQ(journal.back(), "p:destroy");
}

TEST_F(Frame, DeactivationStopsUpdatesAndRoutinesAndReactivationResumesUpdates) {
    GameObject& o = engine.create_object("o");
    auto& p = o.add_behaviour<Probe>(journal);
    frames(1);
    o.set_active(false);
    frames(3);
    EXPECT_EQ(p.tally("update"), 1);
    EXPECT_EQ(p.tally("disable"), 1);
    o.set_active(true);
    frames(1);
    EXPECT_EQ(p.tally("enable"), 2);
    EXPECT_EQ(p.tally("update"), 2);
    EXPECT_EQ(p.tally("start"), 1);
}

TEST_F(Frame, TriggerEnterOnceStayOncePerPhysicsStepExitOnceForBothObjects) {
    GameObject& zone = box("zone", {0, 0, 0}, true);
    GameObject& item = box("item", {5, 0, 0});
    auto& pz = zone.add_behaviour<Probe>(journal, "z");
    auto& pi = item.add_behaviour<Probe>(journal, "i");
    frames(5);
    item.set_position({0.5f, 0, 0});
    frames(60);  // one second: 50 physics steps
    EXPECT_EQ(pz.tally("enter item"), 1);
    EXPECT_EQ(pi.tally("enter zone"), 1);
    int stays = pz.tally("stay item");
    EXPECT_GE(stays, 48);
    EXPECT_LE(stays, 50);
    item.get<Collider>()->enabled = false;
    frames(3);
    EXPECT_EQ(pz.tally("exit item"), 1);
    EXPECT_EQ(pi.tally("exit zone"), 1);
    EXPECT_EQ(pz.tally("stay item"), stays) << "no stay while a collider is off";
}

TEST_F(Frame, PhysicsRunsAtItsOwnStepWhateverTheFrameRate) {
    GameObject& zone = box("zone", {0, 0, 0}, true);
    box("item", {0, 0, 0});
    auto& pz = zone.add_behaviour<Probe>(journal, "z");
    frames(30, 1.0f / 30);  // one second at 30 frames a second
    EXPECT_EQ(pz.tally("enter item") + pz.tally("stay item"), 50);
}

TEST_F(Frame, ADestroyedObjectLeavesTheTrigger) {
    GameObject& zone = box("zone", {0, 0, 0}, true);
    GameObject& item = box("item", {0, 0, 0});
    auto& pz = zone.add_behaviour<Probe>(journal, "z");
    frames(6);
    item.destroy();
    frames(6);
    EXPECT_EQ(pz.tally("exit item"), 1) << "a destroyed object leaves";
    EXPECT_EQ(pz.tally("enter item"), 1);
    // Nothing more arrives for the gone object.
    int stays = pz.tally("stay item");
    frames(6);
    EXPECT_EQ(pz.tally("stay item"), stays);
}

TEST_F(Frame, PressGoesToTheFrontmostColliderDragFollowsReleaseReturnsToIt) {
    camera();
    GameObject& back = box("back", {0, 0, 0}, false, 1);
    GameObject& front = box("front", {0, 0, 0}, false, 5);
    auto& pb = back.add_behaviour<Probe>(journal, "b");
    auto& pf = front.add_behaviour<Probe>(journal, "f");
    frames(1);
    engine.input().press(screen({0.1f, 0.1f, 0}));
    frames(1);
    for (int i = 0; i < 4; ++i) {
        engine.input().move(screen({3.0f + float(i), 3, 0}));
        frames(1);
    }
    engine.input().release();
    frames(1);
    EXPECT_EQ(pf.tally("down"), 1);
    EXPECT_EQ(pf.tally("drag"), 4);
    EXPECT_EQ(pf.tally("up"), 1) << "the release reaches the pressed object wherever the pointer is";
    EXPECT_EQ(pb.tally("down") + pb.tally("drag") + pb.tally("up"), 0);
}

TEST_F(Frame, DisabledColliderTakesNoPressAndDestroyedBehaviourGetsNoRelease) {
    camera();
    GameObject& a = box("a", {0, 0, 0});
    auto& pa = a.add_behaviour<Probe>(journal, "a");
    frames(1);
    a.get<Collider>()->enabled = false;
    engine.input().press(screen({0, 0, 0}));
    frames(1);
    engine.input().release();
    frames(1);
    EXPECT_EQ(pa.tally("down"), 0);

    a.get<Collider>()->enabled = true;
    engine.input().press(screen({0, 0, 0}));
    frames(1);
    pa.destroy();
    frames(1);
    engine.input().release();
    frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:up"), 0);
}

TEST_F(Frame, DelayedCallsRunByNameOnTimeAndAreDroppedWithTheirBehaviour) {
    GameObject& o = engine.create_object("o");
    auto& p = o.add_behaviour<Probe>(journal);
    frames(1);
    p.invoke_later("ping", 0.5f);
    frames(29);
    EXPECT_EQ(p.tally("ping"), 0);
    frames(2);
    EXPECT_EQ(p.tally("ping"), 1);

    auto& q = o.add_behaviour<Probe>(journal, "q");
    frames(1);
    q.invoke_later("ping", 0.1f);
    q.destroy();
    frames(20);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "q:ping"), 0);
}

TEST_F(Frame, OperationsAreInvokedByNameWithAnOptionalArgument) {
    GameObject& o = engine.create_object("o");
    auto& p = o.add_behaviour<Probe>(journal);
    frames(1);
    EXPECT_TRUE(o.send("count", 3));
    EXPECT_TRUE(o.send("count"));
    EXPECT_FALSE(o.send("nothing"));
    EXPECT_EQ(p.tally("count 3"), 1);
    EXPECT_EQ(p.tally("count 0"), 1);
}

// A behaviour whose routine re-arms itself and whose callbacks start more routines.
class Ticker : public Behaviour {
public:
    const char* class_name() const override { return "Ticker"; }
    std::vector<float> ticks;
    std::vector<float> real_ticks;
    void start() override { start_routine(tick()); }
    Routine tick() {
        co_await wait_seconds(0.2f);
        ticks.push_back(engine().time().time);
        if (ticks.size() < 3) start_routine(tick());  // a new run; this one ends
    }
    Routine real_wait() {
        co_await wait_real_seconds(0.1f);
        real_ticks.push_back(engine().time().real_time);
        co_await next_frame();
        real_ticks.push_back(engine().time().real_time);
    }
};

TEST_F(Frame, RoutinesWaitGameOrRealSecondsAndMayStartThemselvesAgain) {
    GameObject& o = engine.create_object("o");
    auto& t = o.add_behaviour<Ticker>();
    frames(1);
    t.start_routine(t.real_wait());
    seconds(1);
    ASSERT_EQ(t.ticks.size(), 3u);
    EXPECT_NEAR(t.ticks[0], kFrame + 0.2f, 0.02f);
    EXPECT_NEAR(t.ticks[2], kFrame + 0.6f, 0.04f);
    ASSERT_EQ(t.real_ticks.size(), 2u);
    EXPECT_NEAR(t.real_ticks[1] - t.real_ticks[0], kFrame, 1e-4f);
}

TEST_F(Frame, RoutinesStopWhenTheirObjectIsDeactivated) {
    GameObject& o = engine.create_object("o");
    auto& t = o.add_behaviour<Ticker>();
    frames(2);
    o.set_active(false);
    seconds(1);
    EXPECT_TRUE(t.ticks.empty());
}

// Looks up a name the scene lacks: the handler stops, the frame goes on.
class Seeker : public Behaviour {
public:
    const char* class_name() const override { return "Seeker"; }
    int after = 0;
    void update() override {
        find("nowhere").set_active(false);
        ++after;
    }
};

TEST_F(Frame, AMissingObjectIsALoggedErrorAndTheGameGoesOn) {
    GameObject& o = engine.create_object("o");
    auto& s = o.add_behaviour<Seeker>();
    auto& p = o.add_behaviour<Probe>(journal);
    frames(2);
    EXPECT_EQ(s.after, 0);
    EXPECT_EQ(p.tally("update"), 2) << "the next behaviour still runs";
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().front().find("no object \"nowhere\""), std::string::npos) << log.lines().front();
}

TEST_F(Frame, ScreenAndWorldPointsRoundTripThroughTheCamera) {
    GameObject& cam = camera();
    cam.set_position({3, -2, -10});
    Vec3 w{1.5f, 0.25f, 0};
    Vec3 s = engine.world_to_screen(w);
    EXPECT_FLOAT_EQ(s.z, 10);
    Vec3 back = engine.screen_to_world({s.x, s.y, 0});
    EXPECT_NEAR(back.x, w.x, 1e-4f);
    EXPECT_NEAR(back.y, w.y, 1e-4f);
    EXPECT_FLOAT_EQ(back.z, -10);
    Vec3 centre = engine.world_to_screen({3, -2, 0});
    EXPECT_FLOAT_EQ(centre.x, engine.screen_width() / 2.0f);
    EXPECT_FLOAT_EQ(centre.y, engine.screen_height() / 2.0f);
}

TEST_F(Frame, ChildTransformsFollowTheirParent) {
    GameObject& p = engine.create_object("parent");
    p.set_position({2, 1, 0});
    p.set_local_scale({2, 2, 1});
    p.set_local_euler({0, 0, 90});
    GameObject& c = engine.create_object("child", &p);
    c.set_local_position({1, 0, 0});
    Vec3 w = c.position();
    EXPECT_NEAR(w.x, 2, 1e-5f);
    EXPECT_NEAR(w.y, 3, 1e-5f);
    c.set_parent(nullptr);  // keeps its world place
    EXPECT_NEAR(c.position().y, 3, 1e-5f);
    EXPECT_NEAR(c.local_scale().x, 2, 1e-5f);
}

}  // namespace
}  // namespace sc

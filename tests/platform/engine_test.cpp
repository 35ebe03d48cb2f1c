// The engine's frame: lifecycle order, end-of-frame destruction, physics
// contacts, pointer routing and timed calls.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/probe.hpp"

namespace sc {
namespace {

using test::EngineTest;
using test::kFrame;

using test::Frame;
using test::Probe;

// The whole journal is compared, so an extra event fails the test as surely as a missing one. Two
// frames are needed to tell start, which comes once, from update, which comes in both.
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
    // Adding the probe has already written its awake and enable. Clearing them makes entry 0 the
    // first event of the coming frame.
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
    // Handles are taken while both are alive and turn false once their target is gone. After the
    // frame that ends them, o and p may no longer be used, so the checks go through the handles,
    // the engine and the journal.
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

// find("x"): the first made of the live active objects of that name, else
// of the live inactive ones, else of those destroyed this frame; through
// renames, destruction, creation within a frame and a failed load.
TEST_F(Frame, FindGivesTheFirstLiveActiveObjectOfTheName) {
    auto x = [&] { return &engine.create_object("x"); };
    // A step of zero seconds still ends a frame, so pending destructions are carried out without
    // game time passing.
    auto end_frame = [&] { engine.step(0); };
    struct Case {
        const char* what;
        // The builder runs inside the loop below, on the engine shared by the cases, and may hold
        // expectations of its own. A null result means that find must come back empty.
        std::function<GameObject*()> build;  // returns what find("x") gives then
    };
    const Case cases[] = {
        {"two active: the first", [&] { GameObject* a = x(); x(); return a; }},
        {"an inactive one, then an active one", [&] { x()->set_active(false); return x(); }},
        {"one under an inactive parent, then an active one",
         [&] {
             // The x under p is never switched off itself. It is passed over because its parent is
             // inactive, although it was made first.
             GameObject& p = engine.create_object("p");
             p.set_active(false);
             engine.create_object("x", &p);
             return x();
         }},
        {"only inactive ones: the first",
         [&] {
             GameObject* a = x();
             a->set_active(false);
             x()->set_active(false);
             return a;
         }},
        {"destroyed this frame, behind a live inactive one",
         [&] {
             // Both are second choices here: the destroyed x was made first, yet the live inactive
             // one wins.
             x()->destroy();
             GameObject* b = x();
             b->set_active(false);
             return b;
         }},
        {"destroyed this frame and no other: still there", [&] { GameObject* a = x(); a->destroy(); return a; }},
        {"destroyed: gone at the end of the frame", [&] { x()->destroy(); end_frame(); return nullptr; }},
        {"the first destroyed: the next in order",
         [&] {
             x()->destroy();
             end_frame();
             GameObject* b = x();
             x();
             return b;
         }},
        {"destroyed and replaced in the same frame: the replacement",
         [&] {
             // Until the frame ends, the destroyed a and its replacement both bear the name, and a
             // is the older. The lookup must go by life before order.
             GameObject* a = x();
             end_frame();
             a->destroy();
             return x();
         }},
        {"renamed away",
         [&] {
             GameObject* a = x();
             a->set_name("y");
             EXPECT_EQ(engine.find("y"), a);
             return nullptr;
         }},
        {"renamed to x, made before the one already so named",
         [&] {
             // Order goes by creation and not by when the name was given: a was made first, so it
             // takes the lead as soon as it is renamed. The next case is the mirror image, where
             // the renamed object is the later one.
             GameObject& a = engine.create_object("y");
             x();
             a.set_name("x");
             EXPECT_EQ(engine.find("y"), nullptr);
             return &a;
         }},
        {"renamed to x, made after the one already so named",
         [&] {
             GameObject* a = x();
             engine.create_object("y").set_name("x");
             return a;
         }},
        {"renamed away and back",
         [&] {
             // Going away and coming back does not cost a its place: an index that appended
             // renamed objects at the end would give the second x here.
             GameObject* a = x();
             x();
             a->set_name("y");
             a->set_name("x");
             return a;
         }},
        {"renamed while destroyed",
         [&] {
             // The removal at the end of the frame has to find the object under its new name; a
             // leftover under either name would show as a non-null result.
             GameObject* a = x();
             a->destroy();
             a->set_name("y");
             end_frame();
             EXPECT_EQ(engine.find("y"), nullptr);
             return nullptr;
         }},
        {"a child goes with its destroyed parent",
         [&] {
             GameObject& p = engine.create_object("p");
             engine.create_object("x", &p);
             end_frame();
             p.destroy();
             end_frame();
             return nullptr;
         }},
        {"a scene that fails to load leaves none of its objects",
         [&] {
             // The unknown class stands on the last object, so x and y are read before the load
             // fails. Had they stayed behind, find("y") would give one; the x made before the load
             // must survive it.
             GameObject* a = x();
             EXPECT_FALSE(load_fixture("broken", R"({"objects": [{"name": "x"}, {"name": "y"},
                 {"name": "z", "behaviours": [{"class": "NoSuchBehaviour"}]}]})"));
             EXPECT_EQ(engine.find("y"), nullptr);
             return a;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* want = c.build();
        EXPECT_EQ(engine.find("x"), want);
        // Clears the shared engine for the next case. Destroying inside the loop relies on removal
        // waiting for the end of the frame, so the list being walked does not shrink under it.
        for (auto& o : engine.objects()) o->destroy();
        end_frame();
    }
}

// Destroyed children leave their parent at the end of the frame; the others
// keep their order, as do those of another parent.
TEST_F(Frame, DestroyedChildrenLeaveTheOthersInOrder) {
    struct Case {
        const char* what;
        std::vector<int> destroyed;  // of p's six children; q's third goes in every case
        std::string left;
    };
    const Case cases[] = {
        {"none", {}, "012345"},
        {"some", {1, 4, 5}, "023"},
        {"first and last", {0, 5}, "1234"},
        {"all", {0, 1, 2, 3, 4, 5}, ""},
    };
    // Spells the order of the children by the last character of their names: p0, p2 and p3 give
    // "023".
    auto names = [](const GameObject& parent) {
        std::string s;
        for (const GameObject* c : parent.children()) s += c->name().back();
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& p = engine.create_object("p");
        GameObject& q = engine.create_object("q");
        std::vector<GameObject*> kids;
        // The children of p and q are made in turn, so that siblings are not neighbours in
        // creation order. Each child of p also gets one child of its own, to show that destruction
        // reaches further down.
        for (int i = 0; i < 6; ++i) {
            kids.push_back(&engine.create_object("p" + std::to_string(i), &p));
            engine.create_object("q" + std::to_string(i), &q);
            engine.create_object("grandchild", kids.back());
        }
        for (int i : c.destroyed) kids[size_t(i)]->destroy();
        q.child(2)->destroy();
        EXPECT_EQ(p.child_count(), 6u) << "until the frame ends";
        engine.step(0);
        EXPECT_EQ(names(p), c.left);
        EXPECT_EQ(names(q), "01345");
        // Two parents and 18 others: six children of p, six of q and six grandchildren. Each
        // destroyed child of p takes its grandchild along, and q loses one. For "some" that leaves
        // 2 + 18 - 6 - 1 = 13.
        EXPECT_EQ(engine.objects().size(), 2 + 18 - 2 * c.destroyed.size() - 1) << "grandchildren go too";
        p.destroy();
        q.destroy();
        engine.step(0);
    }
}

// Frame 1 gives the first enable, start and update; the three inactive frames add one disable and
// no update. Reactivation enables again, making two, but must not start again, so start stays at
// one.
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
    // The boxes are one unit wide, so at a distance of 5 they are apart and at 0.5 they overlap.
    // The first frames run without contact, which makes the later move a real entry.
    GameObject& item = box("item", {5, 0, 0});
    auto& pz = zone.add_behaviour<Probe>(journal, "z");
    auto& pi = item.add_behaviour<Probe>(journal, "i");
    frames(5);
    item.set_position({0.5f, 0, 0});
    frames(60);  // one second: 50 physics steps
    EXPECT_EQ(pz.tally("enter item"), 1);
    EXPECT_EQ(pi.tally("enter zone"), 1);
    int stays = pz.tally("stay item");
    // One of the 50 steps is the enter, which leaves about 49 stays; the bounds allow one step
    // either way for where the steps fall within the frames.
    EXPECT_GE(stays, 48);
    EXPECT_LE(stays, 50);
    // Switching the collider off must count as leaving, for both sides. Three frames are 0.05
    // seconds, long enough for a physics step to notice.
    item.get<Collider>()->enabled = false;
    frames(3);
    EXPECT_EQ(pz.tally("exit item"), 1);
    EXPECT_EQ(pi.tally("exit zone"), 1);
    EXPECT_EQ(pz.tally("stay item"), stays) << "no stay while a collider is off";
}

// At 30 frames and 50 steps a second, a frame must run one step or two, carrying the left-over
// time along. The boxes overlap from the start, so each step reports either the enter or a stay,
// and the sum counts the steps.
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
    // Six frames are a tenth of a second, or about five physics steps: enough to report the exit,
    // and to show a repeated exit or a second enter if there were one.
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
    // The boxes share one position and differ in the last argument, so that alone decides which is
    // in front: the one with 5 takes the press.
    GameObject& back = box("back", {0, 0, 0}, false, 1);
    GameObject& front = box("front", {0, 0, 0}, false, 5);
    auto& pb = back.add_behaviour<Probe>(journal, "b");
    auto& pf = front.add_behaviour<Probe>(journal, "f");
    frames(1);
    engine.input().press(screen({0.1f, 0.1f, 0}));
    frames(1);
    // The pointer is far outside the unit box from the first move on, so the drag follows the
    // pressed object and not what lies under the pointer. The frames of the press and of the
    // release add no drag, hence exactly four.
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

    // With the collider on again the same press does reach a. The behaviour is then destroyed in
    // the middle of the hold, which is the second half of the test.
    a.get<Collider>()->enabled = true;
    engine.input().press(screen({0, 0, 0}));
    frames(1);
    pa.destroy();
    // Read before the next frame, while pa still exists. From then on the journal is counted
    // directly, since the probe is gone and its reference must not be used.
    int drags = pa.tally("drag");
    frames(1);
    // A new behaviour on the held object is not part of the ended drag either
    // way: the destroyed one hears nothing more, in this frame or later.
    engine.input().move(screen({0.2f, 0, 0}));
    frames(2);
    engine.input().release();
    frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:drag"), drags);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:up"), 0);
}

TEST_F(Frame, DelayedCallsRunByNameOnTimeAndAreDroppedWithTheirBehaviour) {
    GameObject& o = engine.create_object("o");
    auto& p = o.add_behaviour<Probe>(journal);
    frames(1);
    p.invoke_later("ping", 0.5f);
    // Half a second is 30 frames, so after 29 the call must not have come. Two more frames, and
    // not one, leave room for rounding in the summed frame times.
    frames(29);
    EXPECT_EQ(p.tally("ping"), 0);
    frames(2);
    EXPECT_EQ(p.tally("ping"), 1);

    auto& q = o.add_behaviour<Probe>(journal, "q");
    frames(1);
    q.invoke_later("ping", 0.1f);
    q.destroy();
    // Twenty frames are a third of a second, well past the 0.1 at which the call was due.
    frames(20);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "q:ping"), 0);
}

TEST_F(Frame, OperationsAreInvokedByNameWithAnOptionalArgument) {
    GameObject& o = engine.create_object("o");
    auto& p = o.add_behaviour<Probe>(journal);
    frames(1);
    EXPECT_TRUE(o.send("count", 3));
    // Without an argument a numeric operation receives 0, which the probe notes as "count 0".
    EXPECT_TRUE(o.send("count"));
    EXPECT_FALSE(o.send("nothing"));
    EXPECT_EQ(p.tally("count 3"), 1);
    EXPECT_EQ(p.tally("count 0"), 1);

    GameObject& item = engine.create_object("item");
    // send looks for the operation among the behaviours of the object, while invoke asks one
    // behaviour directly. Both reach the same probe, hence two takes.
    EXPECT_TRUE(o.send("take", item));
    EXPECT_TRUE(p.invoke("take", item));
    EXPECT_TRUE(o.send("ping", item)) << "an operation without an argument ignores one";
    EXPECT_EQ(p.tally("take item"), 2);
    EXPECT_EQ(p.tally("ping"), 1);
    // The wrong kind of argument is the caller's fault, logged with the operation's name.
    EXPECT_TRUE(o.send("take"));
    // True means that the name was found, not that the operation ran: the tally of "take item"
    // stays at two. The missing argument and the number give the same message, so it is logged
    // twice.
    EXPECT_TRUE(o.send("take", 2));
    EXPECT_TRUE(o.send("count", item));
    EXPECT_EQ(p.tally("take item"), 2);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "error: operation \"take\" needs an object"), 2);
    EXPECT_TRUE(log.contains("error: operation \"count\" takes a number, not an object"));
}

// A behaviour whose routine re-arms itself and whose callbacks start more routines.
class Ticker : public Behaviour {
public:
    const char* class_name() const override { return "Ticker"; }
    std::vector<float> ticks;
    std::vector<float> real_ticks;
    // The first wait begins in the first frame, when the behaviour starts, and not when it is
    // added.
    void start() override { start_routine(tick()); }
    Routine tick() {
        co_await wait_seconds(0.2f);
        // The time is noted before the size is tested, so the runs end at three: after ticks 1 and
        // 2 a new run starts, after tick 3 none does. The new run is started from inside the one
        // being resumed.
        ticks.push_back(engine().time().time);
        if (ticks.size() < 3) start_routine(tick());  // a new run; this one ends
    }
    // The two readings are one next_frame apart, so their difference is the length of a single
    // frame on the real clock.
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
    // A wait ends on the first frame at or after its due time, so it can overrun by up to one
    // frame. Each new wait counts from that late frame and the delays add up, which is why the
    // third tick has the wider tolerance.
    EXPECT_NEAR(t.ticks[0], kFrame + 0.2f, 0.02f);
    EXPECT_NEAR(t.ticks[2], kFrame + 0.6f, 0.04f);
    ASSERT_EQ(t.real_ticks.size(), 2u);
    EXPECT_NEAR(t.real_ticks[1] - t.real_ticks[0], kFrame, 1e-4f);
}

TEST_F(Frame, RoutinesStopWhenTheirObjectIsDeactivated) {
    GameObject& o = engine.create_object("o");
    auto& t = o.add_behaviour<Ticker>();
    // Two frames are far short of the 0.2 seconds, so the routine is still waiting when the object
    // goes inactive; the second that follows would have let it tick.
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
    // The failed lookup must leave update altogether: if it returned something to call, the count
    // would go up.
    void update() override {
        find("nowhere").set_active(false);
        ++after;
    }
};

TEST_F(Frame, AMissingObjectIsALoggedErrorNamingSceneAndObjectAndTheGameGoesOn) {
    registry.add<Seeker>("Seeker");
    ASSERT_TRUE(load_fixture("yard", R"({"objects": [{"name": "o", "behaviours": [{"class": "Seeker"}]}]})"))
        << engine.last_load_error();
    GameObject& o = *engine.find("o");
    // The cast holds because the scene gives the object exactly one behaviour, a Seeker, and the
    // probe is added after this line.
    auto& s = *static_cast<Seeker*>(o.behaviours()[0].get());
    auto& p = o.add_behaviour<Probe>(journal);
    frames(2);
    EXPECT_EQ(s.after, 0) << "the handler stops at the failed lookup";
    EXPECT_EQ(p.tally("update"), 2) << "the next behaviour still runs";
    // One error for each of the two frames: the repeat is logged again, and nothing else is.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "error: scene \"yard\" has no object \"nowhere\"");
}

TEST_F(Frame, ScreenAndWorldPointsRoundTripThroughTheCamera) {
    GameObject& cam = camera();
    cam.set_position({3, -2, -10});
    Vec3 w{1.5f, 0.25f, 0};
    Vec3 s = engine.world_to_screen(w);
    // The z of a screen point is its depth from the camera: 0 - (-10) = 10.
    EXPECT_FLOAT_EQ(s.z, 10);
    // Depth 0 puts the point in the camera's own plane, at z = -10, while x and y still match w,
    // which lies at depth 10. Screen position therefore does not depend on depth in this camera.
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
    // Scale comes first, then rotation, then the parent's position: (1, 0, 0) becomes (2, 0, 0),
    // turned by 90 degrees (0, 2, 0), and moved by (2, 1, 0) it is (2, 3, 0).
    Vec3 w = c.position();
    EXPECT_NEAR(w.x, 2, 1e-5f);
    EXPECT_NEAR(w.y, 3, 1e-5f);
    c.set_parent(nullptr);  // keeps its world place
    EXPECT_NEAR(c.position().y, 3, 1e-5f);
    // The parent's scale of 2 moves into the child's own local scale, since no parent supplies it
    // any more.
    EXPECT_NEAR(c.local_scale().x, 2, 1e-5f);
}


// Adds a Probe to whatever enters its trigger, and one to a fixed object
// from its first update.
class Adder : public Behaviour {
public:
    Adder(std::vector<std::string>& journal, GameObject* on_update = nullptr) : j_(journal), target_(on_update) {}
    const char* class_name() const override { return "Adder"; }
    void on_trigger_enter(GameObject& other) override {
        if (!other.get_behaviour<Probe>()) other.add_behaviour<Probe>(j_, "n");
    }
    void update() override {
        if (target_) target_->add_behaviour<Probe>(j_, "u");
        // Cleared after the first update, so that the target gets one probe and not one in each
        // frame.
        target_ = nullptr;
    }

private:
    std::vector<std::string>& j_;
    GameObject* target_;
};

TEST_F(Frame, ABehaviourAddedDuringATriggerStartsBeforeTheNextPhysicsStepOfTheSameFrame) {
    // 25 frames a second: two physics steps a frame, so the stay of the
    // second step comes in the same frame as the enter that added the probe.
    GameObject& zone = box("zone", {0, 0, 0}, true);
    box("item", {0, 0, 0});
    zone.add_behaviour<Adder>(journal);
    // A frame of 0.04 seconds holds two steps of 0.02. The first brings the enter, where the item
    // gets its probe; the second must find that probe started before handing it the stay.
    frames(1, 1.0f / 25);
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], "n:awake");
    EXPECT_EQ(journal[1], "n:enable");
    EXPECT_EQ(journal[2], "n:start") << "start comes before its first trigger event";
    EXPECT_NE(std::find(journal.begin(), journal.end(), "n:stay zone"), journal.end());
}

TEST_F(Frame, ABehaviourAddedDuringAnUpdateStartsByTheNextFrameBeforeItsFirstUpdate) {
    // Made before the adder, so its turn in this frame's updates is already over when the probe
    // arrives.
    GameObject& first = engine.create_object("first");  // updated before the adder
    GameObject& adder = engine.create_object("adder");
    adder.add_behaviour<Adder>(journal, &first);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"u:awake", "u:enable"})) << "not started in the frame it was added";
    first.set_position({3, 0, 0});  // moved between frames: what its start sees
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"u:awake", "u:enable", "u:start", "u:update"}));
}

// Adds a Probe to its own object when pressed, and one to a fixed object
// that comes later in the update order from its first update.
class PressAdder : public Behaviour {
public:
    PressAdder(std::vector<std::string>& journal, GameObject* later) : j_(journal), later_(later) {}
    const char* class_name() const override { return "PressAdder"; }
    void on_pointer_down() override { object().add_behaviour<Probe>(j_, "d"); }
    void update() override {
        if (later_) later_->add_behaviour<Probe>(j_, "l");
        later_ = nullptr;
    }

private:
    std::vector<std::string>& j_;
    GameObject* later_;
};

TEST_F(Frame, ABehaviourAddedInAHandlerOrForALaterObjectStartsAndUpdatesFromTheNextFrame) {
    camera();
    GameObject& item = box("item", {0, 0, 0});
    GameObject& later = engine.create_object("later");  // updated after the adder
    item.add_behaviour<PressAdder>(journal, &later);
    // The press is waiting when the first frame begins, so the adder itself must be started before
    // it can hear it.
    engine.input().press(screen({0, 0, 0}));
    frames(1);  // press handler, then the adder's first update: both add a probe
    std::vector<std::string> want{"d:awake", "d:enable", "l:awake", "l:enable"};
    EXPECT_EQ(journal, want) << "neither starts nor updates in the frame it was added";
    frames(1);
    // The second frame shows the order of the phases: starts for both objects, then pointer
    // events, then updates. The pointer is still held, so the new probe gets a drag without any
    // movement, but no press, which belonged to the frame before.
    want.insert(want.end(), {"d:start", "l:start", "d:drag", "d:update", "l:update"});
    EXPECT_EQ(journal, want);
}

// Timed things of a behaviour that is gone, or of an object that is gone,
// are dropped: a delayed call, a routine and a guarded tween completion.
class Timers : public Behaviour {
public:
    explicit Timers(int& calls) : calls_(calls) {}
    const char* class_name() const override { return "Timers"; }
    // The table is built on the first call and shared by the instances; it ties the name "ring" to
    // the member function that invoke_later reaches by name.
    const Operations& operations() const override {
        static const Operations ops = Operations{}.add("ring", &Timers::ring);
        return ops;
    }
    void ring() { ++calls_; }
    Routine later(bool real) {
        // The reference is copied into the routine's own frame before the wait. If the routine
        // were wrongly resumed after its behaviour is gone, it would raise the count and fail the
        // test without reading the dead object.
        int& calls = calls_;
        co_await (real ? wait_real_seconds(0.2f) : wait_seconds(0.2f));
        ++calls;
    }

private:
    int& calls_;
};

TEST_F(Frame, DelayedCallsRoutinesAndCompletionsOfGoneBehavioursOrObjectsAreDropped) {
    struct Case {
        const char* what;
        bool whole_object;
    };
    for (Case c : {Case{"behaviour destroyed", false}, Case{"object destroyed", true}}) {
        SCOPED_TRACE(c.what);
        GameObject& o = engine.create_object("timed");
        GameObject& mover = engine.create_object("mover");
        int calls = 0;
        auto& t = o.add_behaviour<Timers>(calls);
        frames(1);
        t.invoke_later("ring", 0.1f);
        t.start_routine(t.later(false));
        t.start_routine(t.later(true));
        // The tween belongs to mover, which lives on, so it runs to its end. Only the completion
        // is tied to t, through guard, and must be dropped with it.
        engine.tweens().move(mover, {1, 0, 0}, 0.1f).on_complete(t.guard([&] { ++calls; }));
        Handle<Behaviour> h(&t);
        if (c.whole_object) o.destroy();
        else t.destroy();
        frames(1);
        // The behaviour has to be gone after this one frame, before the earliest timer at 0.1
        // seconds is due; otherwise a count of zero would prove nothing about dropping.
        ASSERT_FALSE(h);
        frames(30);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(mover.position(), Vec3(1, 0, 0)) << "the tween itself ran on its own object";
        // Both objects are removed in either case, so that the second case starts without
        // leftovers; when o was the thing destroyed, it must not be touched again.
        mover.destroy();
        if (!c.whole_object) o.destroy();
        frames(1);
    }
}

TEST_F(Frame, PhysicsStepIsASettingIndependentOfTheFrameRate) {
    struct Case {
        float physics_step;
        float frame;
        int seconds;
        // The steps in the given time: 2 seconds at 25 a second give 50, 1 second at 100 a second
        // gives 100.
        int want;  // enter + stays in that time
    };
    for (Case c : {Case{1.0f / 50, 1.0f / 30, 1, 50}, Case{1.0f / 50, 1.0f / 60, 1, 50},
                   Case{1.0f / 50, 1.0f / 144, 1, 50}, Case{1.0f / 25, 1.0f / 60, 2, 50},
                   Case{1.0f / 100, 1.0f / 60, 1, 100}}) {
        SCOPED_TRACE(std::to_string(1 / c.physics_step) + " steps/s at " + std::to_string(1 / c.frame) + " fps");
        EngineConfig cfg = config();
        cfg.physics_step = c.physics_step;
        Log l;
        Settings st;
        // Each case needs an engine of its own, because the step comes in with the configuration.
        // The two colliders are left at the origin, so they overlap from the first step.
        Engine e(cfg, l, st, registry);
        std::vector<std::string> j;
        GameObject& zone = e.create_object("zone");
        zone.add<Collider>().trigger = true;
        e.create_object("item").add<Collider>();
        auto& pz = zone.add_behaviour<Probe>(j, "z");
        // Rounded and not cut off: 1 divided by the float nearest 1/60 may fall just below 60 and
        // would lose a frame.
        int n = int(std::lround(c.seconds / c.frame));
        for (int i = 0; i < n; ++i) e.step(c.frame);
        EXPECT_NEAR(pz.tally("enter item") + pz.tally("stay item"), c.want, 1);
        EXPECT_EQ(pz.tally("enter item"), 1);
        EXPECT_FLOAT_EQ(e.time().fixed_delta, c.physics_step);
    }
}

TEST_F(Frame, ADisabledOrInactiveColliderHasEmptyBounds) {
    GameObject& a = box("a", {2, 1, 0});
    Bounds b = a.collider_bounds();
    EXPECT_FALSE(b.empty);
    // The box is one unit wide around (2, 1), so x runs from 1.5 to 2.5 and y from 0.5 to 1.5.
    EXPECT_FLOAT_EQ(b.min.x, 1.5f);
    EXPECT_FLOAT_EQ(b.max.y, 1.5f);
    a.get<Collider>()->enabled = false;
    EXPECT_TRUE(a.collider_bounds().empty);
    a.get<Collider>()->enabled = true;
    // The collider itself is on again here, so the empty bounds come from the inactive object
    // alone.
    a.set_active(false);
    EXPECT_TRUE(a.collider_bounds().empty);
}

TEST_F(Frame, ARayFromTheCameraHitsEnabled3DBoxesNearestFirstWithTheirDistances) {
    camera();
    auto box3d = [&](const std::string& name, float z) -> GameObject& {
        GameObject& o = engine.create_object(name);
        o.set_position({0, 0, z});
        auto& c = o.add<Collider>();
        c.kind = ColliderKind::Box3D;
        c.size = {1, 1, 2};
        return o;
    };
    // The far box is made first, so the hits cannot be in creation order by accident. The disabled
    // box has its front at -3 and would come first if it counted.
    box3d("far", 5);
    box3d("near", 0);
    box3d("off", -2).get<Collider>()->enabled = false;
    box("flat", {0, 0, -1});  // a 2D box is not hit by the ray
    GameObject& aside = box3d("aside", 0);
    aside.set_position({3, 0, 0});
    auto hits = engine.raycast(screen({0.2f, 0.2f, 0}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->name(), "near");
    EXPECT_FLOAT_EQ(hits[0].distance, 9);  // the camera at z -10 to the box's front face at -1
    EXPECT_EQ(hits[1].object->name(), "far");
    // The far box reaches from 4 to 6 in z, and from -10 to 4 is 14.
    EXPECT_FLOAT_EQ(hits[1].distance, 14);
    // At x = 1.5 the ray passes between the middle boxes, which end at 0.5, and the one aside,
    // which begins at 2.5.
    EXPECT_TRUE(engine.raycast(screen({1.5f, 0, 0})).empty());
}

TEST(RandomNumbers, TheSameSeedGivesTheSameDrawsWithinTheirRanges) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        // The whole-number range leaves out its upper bound: range(1, 4) gives 1, 2 or 3. The
        // float range below is allowed to reach its own.
        int x = a.range(1, 4);
        EXPECT_EQ(x, b.range(1, 4));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 3);
        float f = a.range(0.0f, 1.0f);
        EXPECT_EQ(f, b.range(0.0f, 1.0f));
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
        // The |= evaluates its right side even once differs is true, so c draws each time. With
        // the float draw on the next line it makes the same sequence of calls as a and b, and only
        // the seed sets it apart.
        differs |= x != c.range(1, 4);
        c.range(0.0f, 1.0f);
    }
    EXPECT_TRUE(differs) << "another seed, other draws";
    // An empty range gives its bound back.
    EXPECT_EQ(a.range(5, 5), 5);
}


TEST_F(Frame, ACompletionCallIsInvokedByNameAndAnUnknownOneIsReported) {
    GameObject& o = engine.create_object("o");
    auto& p = o.add_behaviour<Probe>(journal);
    frames(1);
    engine.arg_tweens().move_to(o, {{"x", 1.0f}, {"time", 0.1f}, {"oncomplete", "ping"}});
    // The probe has a "ping" but no "pong". The name is looked up on the tweened object when the
    // tween completes, and a failed lookup becomes a log line that names the object.
    engine.arg_tweens().scale_to(o, {{"x", 2.0f}, {"time", 0.1f}, {"oncomplete", "pong"}});
    frames(10);
    EXPECT_EQ(p.tally("ping"), 1);
    EXPECT_TRUE(log.contains("error: oncomplete \"pong\": no behaviour of \"o\" has that operation"));
    p.invoke_later("pong", 0.1f);
    frames(10);
    EXPECT_TRUE(log.contains("error: delayed call \"pong\": Probe of \"o\" has no such operation"));
}

// A behaviour that sets its object up when it starts and keeps a journal,
// by frame, of what its start set going: a delayed call, a routine, a
// behaviour added to its object.
std::vector<std::string>* g_settled = nullptr;

// The scene loader makes it through the registry by class name, with no constructor argument for a
// journal, so it writes through g_settled. That pointer must be set before a scene with this class
// is loaded, and stay set while its handlers run.
class Settler : public Behaviour {
public:
    const char* class_name() const override { return "Settler"; }
    const Operations& operations() const override {
        static const Operations ops = Operations{}.add("later", &Settler::later);
        return ops;
    }
    void start() override {
        object().sprite().color = {0.8f, 0.2f, 0.2f, 1};
        g_settled->push_back("start");   // settled, it reads the clock of the frame that loaded it
        invoke_later("later", 0.1f);
        start_routine(wait_then_note());
        object().add_behaviour<Added>();
    }
    void update() override { note("update"); }
    void later() { note("later"); }

private:
    struct Added : Behaviour {
        const char* class_name() const override { return "Added"; }
        // Notes the frame in which the added behaviour starts, which shows whether settling has
        // pulled that start forward.
        void start() override { g_settled->push_back("added start " + std::to_string(engine().time().frame)); }
    };
    // Waits on the game clock and then on the real clock, so that both kinds of wait are compared
    // between the two runs.
    Routine wait_then_note() {
        co_await wait_seconds(0.05f);
        note("routine");
        co_await wait_real_seconds(0.05f);
        note("routine real");
    }
    // Stamps the entry with the frame number, so that two journals are equal only if things
    // happened on the same frames.
    void note(const std::string& what) { g_settled->push_back(what + " " + std::to_string(engine().time().frame)); }
};

TEST_F(Frame, ASceneSettledBeforeItsFirstDrawingStartsAsItWouldHaveAtTheNextFrame) {
    write_fixture_file("first.json", R"({"objects": [{"name": "ground"}]})");
    write_fixture_file("second.json",
                       R"({"objects": [{"name": "house", "sprite": {"color": [1, 1, 1, 1]}, "behaviours": [{"class": "Settler"}]}]})");
    registry.add<Settler>("Settler");
    EngineConfig fixture = config();
    fixture.data_dir = fixture_dir();
    // The journal of a run, drawing (settling) before each frame or not.
    auto run = [&](bool settle) {
        std::vector<std::string> notes;
        g_settled = &notes;
        Log run_log;
        Engine e(fixture, run_log, settings, registry);
        EXPECT_TRUE(e.load_scene_now("first"));
        e.step(kFrame);
        e.load_scene("second");
        e.step(kFrame);   // loads "second" at its end
        EXPECT_EQ(e.scene_name(), "second");
        if (settle) {
            // Runs the start between two frames, which must not shift the frames of what that
            // start sets going.
            e.settle_scene();
            EXPECT_EQ(e.find("house")->sprite().color.g, 0.2f) << "the first picture of the scene shows it as its start set it";
            e.settle_scene();   // a second ask starts nothing more
        }
        for (int i = 0; i < 20; ++i) {
            e.step(kFrame);
            // Asking again after each frame would show an early start of the added behaviour as a
            // different frame number in the journal.
            if (settle) e.settle_scene();
        }
        g_settled = nullptr;
        return notes;
    };
    std::vector<std::string> plain = run(false), settled = run(true);
    // The scene loads at the end of frame 2, so start and the first update come with frame 3. The
    // behaviour added there starts in frame 4, and the wait of 0.05 seconds, three frames, ends in
    // frame 6, after that frame's update.
    std::vector<std::string> want{"start", "update 3", "added start 4", "update 4", "update 5", "update 6", "routine 6"};
    ASSERT_GE(plain.size(), want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), plain.begin()));
    EXPECT_EQ(settled, plain) << "the same starts, calls and waits on the same frames";
    // Six frames for 0.1 seconds, counted from frame 3, give frame 9. Only its presence is
    // checked, not its place among the other entries.
    EXPECT_NE(std::find(plain.begin(), plain.end(), "later 9"), plain.end());
}

}  // namespace
}  // namespace sc

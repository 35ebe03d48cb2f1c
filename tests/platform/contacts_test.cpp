// Trigger contacts: the broad phase finds exactly the pairs a comparison of
// every pair finds, with the events in the same order; and against the
// pointer, a drop counts where the child let go, whether or not a physics
// step falls in that frame.

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.hpp"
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

// Writes "self event other" for every trigger event it hears.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::vector<std::string>& journal) : j_(journal) {}
    const char* class_name() const override { return "Recorder"; }
    void on_trigger_enter(GameObject& o) override { note("enter", o); }
    void on_trigger_stay(GameObject& o) override { note("stay", o); }
    void on_trigger_exit(GameObject& o) override { note("exit", o); }

private:
    void note(const char* what, GameObject& o) { j_.push_back(object().name() + " " + what + " " + o.name()); }
    std::vector<std::string>& j_;
};

// What comparing every pair gives, in the order the engine tells it: the
// pairs that ended (by ids), the new ones, then those that stay, each pair
// first to its earlier object.
class EveryPair {
public:
    std::vector<std::string> step(const Engine& e) {
        struct Live {
            const GameObject* o;
            Bounds b;
            bool trigger, box3d;
        };
        std::vector<Live> live;
        for (auto& o : e.objects()) {
            const Collider* c = o->get<Collider>();
            if (!c || !c->enabled || o->destroying() || !o->active_in_hierarchy()) continue;
            live.push_back({o.get(), o->collider_bounds(), c->trigger, c->kind == ColliderKind::Box3D});
        }
        std::set<std::pair<uint64_t, uint64_t>> now;
        std::vector<std::string> entered, stayed, out;
        auto both = [](std::vector<std::string>& to, const GameObject& a, const char* what, const GameObject& b) {
            to.push_back(a.name() + " " + what + " " + b.name());
            to.push_back(b.name() + " " + what + " " + a.name());
        };
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                const Live &a = live[i], &b = live[j];
                if (a.box3d != b.box3d || !(a.trigger || b.trigger) || !a.b.overlaps(b.b, a.box3d)) continue;
                std::pair<uint64_t, uint64_t> key = std::minmax(a.o->id(), b.o->id());
                now.insert(key);
                if (last_.count(key)) both(stayed, *a.o, "stay", *b.o);
                else both(entered, *a.o, "enter", *b.o);
            }
        for (auto& key : last_)
            if (!now.count(key)) both(out, *names_.at(key.first), "exit", *names_.at(key.second));
        last_ = now;
        for (auto& l : live) names_[l.o->id()] = l.o;
        out.insert(out.end(), entered.begin(), entered.end());
        out.insert(out.end(), stayed.begin(), stayed.end());
        return out;
    }

private:
    std::set<std::pair<uint64_t, uint64_t>> last_;
    std::map<uint64_t, const GameObject*> names_;
};

// Sizes from nothing to wider than the whole yard (and without end), edges
// on the grid's cells and touching, both kinds, some colliders off, some
// objects inactive; a tenth move between steps. Split, every other object
// stands a long way off, so that the grid between is mostly empty. Returns
// the contacts of the most crowded step.
size_t play_yard(Engine& engine, int objects, int spread, bool split = false) {
    std::mt19937 gen(11);
    auto pick = [&](int n) { return int(gen() % unsigned(n)); };
    const float kSizes[] = {0, 0.5f, 1, 1, 1.5f, 2, 3, 40, std::numeric_limits<float>::infinity()};
    std::vector<std::string> journal;
    std::vector<GameObject*> all;
    for (int i = 0; i < objects; ++i) {
        GameObject& o = engine.create_object("o" + std::to_string(i));
        const float off = split && i % 2 ? 5000.0f : 0.0f;
        o.set_position(
            {float(pick(spread) - spread / 2) * 0.5f + off, float(pick(spread) - spread / 2) * 0.5f, float(pick(3)) - 1});
        auto& c = o.add<Collider>();
        float w = i % 97 == 0 ? kSizes[8] : kSizes[pick(8)];
        c.size = {w, pick(4) == 0 ? w * 2 : w, 1};
        c.trigger = pick(3) == 0;
        c.kind = pick(5) == 0 ? ColliderKind::Box3D : ColliderKind::Box2D;
        c.enabled = pick(20) != 0;
        if (pick(25) == 0) o.set_active(false);
        o.add_behaviour<Recorder>(journal);
        all.push_back(&o);
    }
    EveryPair reference;
    std::vector<std::string> want;
    size_t most = 0;
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        journal.clear();
        engine.step(engine.config().physics_step);
        want = reference.step(engine);
        size_t d = 0;
        while (d < journal.size() && d < want.size() && journal[d] == want[d]) ++d;
        EXPECT_EQ(journal, want) << "first difference at " << d << ": "
                                 << (d < journal.size() ? journal[d] : "(end)") << " / "
                                 << (d < want.size() ? want[d] : "(end)");
        if (journal != want) return most;
        most = std::max(most, engine.contacts().size());
        for (int k = 0; k < 40; ++k) {
            GameObject& o = *all[size_t(pick(int(all.size())))];
            o.set_position(o.position() + Vec3{float(pick(5) - 2) * 0.5f, float(pick(5) - 2) * 0.5f, 0});
        }
        all[size_t(pick(int(all.size())))]->get<Collider>()->enabled ^= true;
    }
    return most;
}

TEST_F(Contacts, TheBroadPhaseFindsWhatComparingEveryPairFindsInTheSameOrder) {
    EXPECT_GT(play_yard(engine, 400, 60), 50u) << "the yard is crowded enough to mean something";
}

// Enough pairs at once that they are put in order by their places' bits.
TEST_F(Contacts, ACrowdedYardFindsWhatComparingEveryPairFindsInTheSameOrder) {
    EXPECT_GT(play_yard(engine, 1000, 200), 256u);
}

// Two yards far apart: the cells are hashed, and a bucket holds others too.
TEST_F(Contacts, TwoYardsFarApartFindWhatComparingEveryPairFindsInTheSameOrder) {
    EXPECT_GT(play_yard(engine, 600, 60, true), 50u);
}

// A few triggers far apart make a small hashed grid, where two cells of one
// trigger often share a bucket: a collider looking there meets it once.
TEST_F(Contacts, AFewTriggersFarApartFindEachPairOnce) {
    EXPECT_GT(play_yard(engine, 24, 4, true), 3u);
}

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

// A pair that stays keeps the handles it entered with, and a handler may
// clear the contacts or test again while a test is still telling its events:
// the events being told reach their end, with live handles.
TEST_F(Contacts, AHandlerClearingOrTestingAgainLeavesTheEventsBeingToldWhole) {
    for (int i = 0; i < 6; ++i) {
        GameObject& o = engine.create_object("o" + std::to_string(i));
        o.set_position({float(i / 2) * 10, 0, 0});  // three pairs, far apart
        auto& c = o.add<Collider>();
        c.size = {1, 1, 1};
        c.trigger = i % 2 == 0;
    }
    sc::Contacts contacts;
    std::vector<std::string> heard;
    int round = 0;
    const sc::Contacts::Notify note = [&](const Handle<GameObject>& a, const Handle<GameObject>& b, TriggerEvent e) {
        ASSERT_TRUE(a && b);
        heard.push_back(a->name() + (e == TriggerEvent::Enter ? " enter " : e == TriggerEvent::Stay ? " stay " : " exit ") +
                        b->name());
        if (round == 1 && heard.size() == 1) {
            contacts.clear();
            ++round;
            contacts.test(engine.objects(), true, note);  // all enter again, inside the outer test
            heard.push_back("--");
        }
    };
    contacts.test(engine.objects(), true, note);
    EXPECT_EQ(heard, (std::vector<std::string>{"o0 enter o1", "o2 enter o3", "o4 enter o5"}));
    heard.clear();
    round = 1;
    contacts.test(engine.objects(), true, note);
    EXPECT_EQ(heard, (std::vector<std::string>{"o0 stay o1", "o0 enter o1", "o2 enter o3", "o4 enter o5", "--",
                                               "o2 stay o3", "o4 stay o5"}));
    EXPECT_EQ(contacts.size(), 3u);
    heard.clear();
    contacts.test(engine.objects(), true, note);
    EXPECT_EQ(heard, (std::vector<std::string>{"o0 stay o1", "o2 stay o3", "o4 stay o5"}));
}

}  // namespace
}  // namespace sc

// Delayed calls and timed routines: on time however long the game has run,
// and stopped for good by stop_routines(), whoever calls it.

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

using test::EngineTest;
using test::kFrame;

// Notes the frame of every delayed "ring" and of every turn of its routine.
class Clockwork : public Behaviour {
public:
    const char* class_name() const override { return "Clockwork"; }
    const Operations& operations() const override {
        static const Operations ops = Operations{}.add("ring", &Clockwork::ring);
        return ops;
    }
    void ring() { rings.push_back(engine().time().frame); }
    Routine every(float s) {
        for (;;) {
            co_await wait_seconds(s);
            turns.push_back(engine().time().frame);
        }
    }
    std::vector<uint64_t> rings, turns;
};

class Scheduler : public EngineTest {};

TEST_F(Scheduler, WaitsLateInALongRunEndOnTheirFrameAndDoNotDrift) {
    // Past half a minute a wake time kept in single precision can land a
    // hair after the frame it belongs to, and a routine's waits add that up.
    GameObject& o = engine.create_object("o");
    auto& c = o.add_behaviour<Clockwork>();
    seconds(33);
    std::vector<uint64_t> asked;
    for (int i = 0; i < 60; ++i) {
        c.invoke_later("ring", 0.5f);
        asked.push_back(engine.time().frame);
        frames(1);
    }
    frames(40);
    ASSERT_EQ(c.rings.size(), asked.size());
    for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(c.rings[i] - asked[i], 30u) << "delayed call " << i;

    c.start_routine(c.every(0.5f));
    uint64_t from = engine.time().frame;
    seconds(60);
    ASSERT_EQ(c.turns.size(), 120u) << "a minute of half-second waits";
    EXPECT_EQ(c.turns.back() - from, 120u * 30) << "still on the grid after a minute";
}

// Two routines due in the same scheduler pass: the first stops them all and
// starts a fresh one.
class Stopper : public Behaviour {
public:
    explicit Stopper(Wait w) : w_(w) {}
    const char* class_name() const override { return "Stopper"; }
    Routine stopper() {
        co_await Wait(w_);
        said.push_back("stopper");
        stop_routines();
        start_routine(fresh());
        co_await Wait(w_);
        said.push_back("stopper again");
    }
    Routine sibling() {
        for (;;) {
            co_await Wait(w_);
            said.push_back("sibling");
        }
    }
    Routine fresh() {
        said.push_back("fresh");
        co_await next_frame();
        said.push_back("fresh again");
    }
    std::vector<std::string> said;

private:
    Wait w_;
};

TEST_F(Scheduler, StopRoutinesFromARoutineStopsEveryRoutineDueInTheSamePass) {
    struct Case {
        const char* what;
        Wait wait;
    };
    for (Case c : {Case{"next frame", next_frame()}, Case{"game seconds", wait_seconds(0.1f)},
                   Case{"real seconds", wait_real_seconds(0.1f)}}) {
        SCOPED_TRACE(c.what);
        GameObject& o = engine.create_object("o");
        auto& s = o.add_behaviour<Stopper>(c.wait);
        frames(1);
        s.start_routine(s.stopper());
        s.start_routine(s.sibling());
        seconds(1);
        std::vector<std::string> want{"stopper", "fresh", "fresh again"};
        EXPECT_EQ(s.said, want) << "the sibling due in the same pass and the caller itself are stopped";
        o.destroy();
        frames(1);
    }
}

}  // namespace
}  // namespace sc

// How costs grow with a scene's size: one physics step among n colliders
// (at a constant density, so that each collider touches about as many
// others at every size); requesting, pausing and killing n tweens of either
// library (one per object); finding each of n objects by name; destroying
// the n children of one parent. Run with 1,000 and 10,000 to read the
// growth per tenfold.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/game.hpp"

namespace {

// n colliders of 0.6 to 1.2 units scattered over a square of about 2.25
// square units each, every tenth a trigger; one in ten 3D boxes.
void scatter_colliders(sc::Engine& e, int n) {
    std::mt19937 gen(7);
    const float side = std::sqrt(float(n) * 2.25f);
    std::uniform_real_distribution<float> at(-side / 2, side / 2), size(0.6f, 1.2f);
    for (int i = 0; i < n; ++i) {
        auto& o = e.create_object("c" + std::to_string(i));
        o.set_position({at(gen), at(gen), 0});
        auto& c = o.add<sc::Collider>();
        c.size = {size(gen), size(gen), 1};
        c.trigger = i % 10 == 0;
        if (i % 10 == 5) c.kind = sc::ColliderKind::Box3D;
    }
}

// n scattered colliders and a contact test over them, as the engine runs
// it (its handlers here only count the events); the first test makes the
// contacts (enters), the ones timed find them again (stays).
struct Yard {
    explicit Yard(int n) {
        scatter_colliders(game.engine, n);
        test();
    }
    void test() {
        contacts.test(game.engine.objects(), true,
                      [this](const sc::Handle<sc::GameObject>&, const sc::Handle<sc::GameObject>&, sc::TriggerEvent) {
                          ++events;
                      });
    }
    sc::Game game{sc::GameOptions{}};
    sc::Contacts contacts;
    size_t events = 0;
};

// The contact test of one physics step.
void BM_PhysicsStep(benchmark::State& state) {
    Yard yard(int(state.range(0)));
    for (auto _ : state) yard.test();
    state.counters["contacts"] = double(yard.contacts.size());
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same, with every collider nudged between steps (untimed) as in play:
// a test repeated unchanged lets the processor learn its branches by heart
// at a thousand colliders, which it cannot at ten thousand.
void BM_PhysicsStepMoving(benchmark::State& state) {
    Yard yard(int(state.range(0)));
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> d(-0.05f, 0.05f);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& o : yard.game.engine.objects()) {
            const sc::Vec3 p = o->local_position();
            o->set_position({p.x + d(gen), p.y + d(gen), 0});
        }
        state.ResumeTiming();
        yard.test();
    }
}
BENCHMARK(BM_PhysicsStepMoving)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A whole frame with one physics step: the contacts, and the frame's own
// passes over every object.
void BM_FrameWithColliders(benchmark::State& state) {
    sc::Game game(sc::GameOptions{});
    sc::Engine& e = game.engine;
    scatter_colliders(e, int(state.range(0)));
    const float step = e.config().physics_step;
    e.step(step);
    for (auto _ : state) e.step(step);
    state.counters["contacts"] = double(e.contacts().size());
}
BENCHMARK(BM_FrameWithColliders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

std::vector<sc::GameObject*> make_objects(sc::Engine& e, int n) {
    std::vector<sc::GameObject*> out;
    for (int i = 0; i < n; ++i) out.push_back(&e.create_object("t" + std::to_string(i)));
    return out;
}

// Requesting one tween for each of n objects, all running at once.
void BM_AddTweens(benchmark::State& state) {
    sc::Game game(sc::GameOptions{});
    auto objects = make_objects(game.engine, int(state.range(0)));
    for (auto _ : state) {
        for (sc::GameObject* o : objects) game.engine.tweens().move(*o, {1, 2, 0}, 1.0f);
        state.PauseTiming();
        game.engine.tweens().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AddArgTweens(benchmark::State& state) {
    sc::Game game(sc::GameOptions{});
    auto objects = make_objects(game.engine, int(state.range(0)));
    for (auto _ : state) {
        for (sc::GameObject* o : objects)
            game.engine.arg_tweens().move_to(*o, {{"x", 1.0f}, {"y", 2.0f}, {"time", 1.0f}});
        state.PauseTiming();
        game.engine.arg_tweens().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddArgTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One tween of each library on each of n objects, requested again (untimed)
// before every round.
void add_tweens(sc::Engine& e, const std::vector<sc::GameObject*>& objects) {
    e.tweens().clear();
    for (sc::GameObject* o : objects) e.tweens().move(*o, {1, 2, 0}, 1.0f);
}
void add_arg_tweens(sc::Engine& e, const std::vector<sc::GameObject*>& objects) {
    e.arg_tweens().clear();
    for (sc::GameObject* o : objects) e.arg_tweens().move_to(*o, {{"x", 1.0f}, {"y", 2.0f}, {"time", 1.0f}});
}

// Acting on the tweens of each of n objects in turn, as a scene stops or
// holds its objects one by one.
template <class Add, class Act>
void act_on_each(benchmark::State& state, Add add, Act act) {
    sc::Game game(sc::GameOptions{});
    auto objects = make_objects(game.engine, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        add(game.engine, objects);
        state.ResumeTiming();
        for (sc::GameObject* o : objects) act(game.engine, *o);
    }
}

void BM_KillTweens(benchmark::State& state) {
    act_on_each(state, add_tweens, [](sc::Engine& e, sc::GameObject& o) { e.tweens().kill(o); });
}
BENCHMARK(BM_KillTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PauseTweens(benchmark::State& state) {
    act_on_each(state, add_tweens, [](sc::Engine& e, sc::GameObject& o) { e.tweens().pause(o); });
}
BENCHMARK(BM_PauseTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StopArgTweens(benchmark::State& state) {
    act_on_each(state, add_arg_tweens, [](sc::Engine& e, sc::GameObject& o) { e.arg_tweens().stop(o); });
}
BENCHMARK(BM_StopArgTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PauseArgTweens(benchmark::State& state) {
    act_on_each(state, add_arg_tweens, [](sc::Engine& e, sc::GameObject& o) { e.arg_tweens().pause(o); });
}
BENCHMARK(BM_PauseArgTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Finding each of n objects by its name once (behaviours linking up as a
// scene loads): half of them children of ten groups.
void BM_FindEachObject(benchmark::State& state) {
    sc::Game game(sc::GameOptions{});
    sc::Engine& e = game.engine;
    const int n = int(state.range(0));
    std::vector<sc::GameObject*> groups;
    for (int g = 0; g < 10; ++g) groups.push_back(&e.create_object("group" + std::to_string(g)));
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        names.push_back("o" + std::to_string(i));
        e.create_object(names.back(), i % 2 ? groups[size_t(i % 10)] : nullptr);
    }
    size_t found = 0;
    for (auto _ : state)
        for (const std::string& name : names) found += e.find(name) != nullptr;
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_FindEachObject)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Destroying every child of one parent of n children, and the end of the
// frame that takes them away (the children are made again untimed).
void BM_DestroyChildren(benchmark::State& state) {
    sc::Game game(sc::GameOptions{});
    sc::Engine& e = game.engine;
    const int n = int(state.range(0));
    sc::GameObject& parent = e.create_object("parent");
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<sc::GameObject*> children;
        for (int i = 0; i < n; ++i) children.push_back(&e.create_object("c" + std::to_string(i), &parent));
        state.ResumeTiming();
        for (sc::GameObject* c : children) c->destroy();
        e.step(0);
    }
    if (parent.child_count() != 0) state.SkipWithError("children left");
}
BENCHMARK(BM_DestroyChildren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

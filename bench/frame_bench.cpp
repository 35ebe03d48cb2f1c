// Cost of one frame: a scene of 500 objects (sprites, colliders, a
// behaviour on every tenth) with 200 running tweens of both libraries; and
// a frame of each real scene as its data loads it, after a second of play.

#include <benchmark/benchmark.h>

#include <string>

#include "app/game.hpp"

namespace {

class Spinner : public sc::Behaviour {
public:
    const char* class_name() const override { return "Spinner"; }
    void update() override { object().rotate({0, 0, 1}); }
};

void BM_FrameOf500ObjectsAnd200Tweens(benchmark::State& state) {
    sc::Game game(sc::GameOptions{});
    sc::Engine& e = game.engine;
    auto& cam = e.create_object("Main Camera");
    cam.set_tag("MainCamera");
    cam.set_position({0, 0, -10});
    cam.add<sc::Camera>();
    for (int i = 0; i < 500; ++i) {
        auto& o = e.create_object("o" + std::to_string(i));
        o.set_position({float(i % 25) - 12, float(i / 25) * 0.5f - 5, 0});
        o.add<sc::Sprite>().order = i % 7;
        if (i % 5 == 0) {
            auto& c = o.add<sc::Collider>();
            c.trigger = i % 10 == 0;
            c.size = {0.4f, 0.4f, 0};
        }
        if (i % 10 == 0) o.add_behaviour<Spinner>();
        if (i < 100) e.tweens().scale(o, {1.2f, 1.2f, 1}, 0.5f).loops(-1, sc::LoopType::Yoyo);
        else if (i < 200)
            e.arg_tweens().move_to(o, {{"y", o.position().y + 0.2f}, {"time", 0.5f}, {"loopType", "pingPong"}});
    }
    for (auto _ : state) e.step(1.0f / 60);
    state.counters["tweens"] = double(e.tweens().count() + e.arg_tweens().count());
}
BENCHMARK(BM_FrameOf500ObjectsAnd200Tweens);

void BM_FrameOfScene(benchmark::State& state, const char* scene) {
    sc::Game game(sc::GameOptions{});
    sc::Engine& e = game.engine;
    if (!e.load_scene_now(scene)) {
        state.SkipWithError(e.last_load_error().c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) e.step(1.0f / 60);  // past the opening tweens and starts
    for (auto _ : state) e.step(1.0f / 60);
    state.counters["objects"] = double(e.objects().size());
    state.counters["tweens"] = double(e.tweens().count() + e.arg_tweens().count());
}
BENCHMARK_CAPTURE(BM_FrameOfScene, demo, "demo");
BENCHMARK_CAPTURE(BM_FrameOfScene, mainmenu, "mainmenu");
BENCHMARK_CAPTURE(BM_FrameOfScene, scene1, "scene1");
BENCHMARK_CAPTURE(BM_FrameOfScene, scene2, "scene2");

}  // namespace

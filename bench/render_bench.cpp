// Cost of drawing a frame of the busiest scene in the window backend's
// renderer (off-screen, 1280x720): the CPU time of building and submitting
// the frame, and the whole frame with the GPU's work waited for (on a
// software rasteriser that is CPU time too). Median and 99th percentile of
// the frames, and the page faults a frame (memory newly touched), are
// reported as counters. Needs a build with the window.

#ifdef SC_HAVE_WINDOW

#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/game.hpp"
#include "platform/window/offscreen_capture.hpp"

namespace {

std::string busiest_scene() {
    std::string dir = sc::Game::default_data_dir() + "/scenes/";
    for (const char* s : {"scene2", "mainmenu"})
        if (std::filesystem::exists(dir + s + ".json")) return s;
    return "demo";
}

long minor_faults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void draw_frames(benchmark::State& state, bool wait_for_gpu) {
    sc::Game game(sc::GameOptions{});
    std::string scene = busiest_scene();
    if (!game.engine.load_scene_now(scene)) {
        state.SkipWithError("scene does not load");
        return;
    }
    sc::WindowOptions o;
    o.asset_dir = SC_ASSET_DIR;
    std::string error;
    auto capture = sc::OffscreenCapture::create(o, &error);
    if (!capture) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 90; ++i) game.engine.step(1.0f / 60);   // past the set-up
    capture->draw(game.engine);
    glFinish();
    std::vector<double> ms;
    ms.reserve(1 << 16);
    const long faults = minor_faults();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game.engine.step(1.0f / 60);
        capture->draw(game.engine);
        if (wait_for_gpu) glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!wait_for_gpu && ms.size() % 8 == 0) glFinish();   // keep the queue from growing without bound
    }
    if (!ms.empty()) state.counters["faults_per_frame"] = double(minor_faults() - faults) / double(ms.size());
    state.SetLabel(scene + ", " + std::to_string(capture->renderer().stats().quads) + " quads, " +
                   std::to_string(capture->renderer().stats().draw_calls) + " draw calls");
    report(state, ms);
}

void BM_BusiestSceneFrameCpu(benchmark::State& state) { draw_frames(state, false); }
void BM_BusiestSceneFrameWithGpuWait(benchmark::State& state) { draw_frames(state, true); }
BENCHMARK(BM_BusiestSceneFrameCpu)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BusiestSceneFrameWithGpuWait)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

#endif

/*
 * Drives one scene with seeded random commands until the event count is reached or something
 * counts as a fault. run() calls start() for a fresh game, driver and script, then event() once
 * per count, and starts again when the game quits or leaves the scene. event() picks the commands,
 * writes them to the script, and only then runs them through the driver, reading the engine's log
 * after each. A global crash note names the current event, so a dying process can still report it.
 */
#include "app/monkey.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <unistd.h>
#include <vector>

#include "ads/zelo_ads_manager.hpp"
#include "app/automation.hpp"
#include "core/game_manager.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define SC_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SC_SANITIZED 1
#endif
#ifdef SC_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace sc {

namespace {

// What a crash prints: kept ready before every event, written by a signal
// handler or the sanitizer's last call, so only async-safe calls use it.
char g_crash_note[512];

void write_crash_note() {
    ssize_t r = ::write(2, g_crash_note, std::strlen(g_crash_note));
    (void)r;
}

// The default action is put back before raising again, so the process still dies of the original
// signal instead of re-entering this handler.
extern "C" void on_fatal_signal(int sig) {
    write_crash_note();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

class NullBuffer : public std::streambuf {
protected:
    // No buffer is set, so each character arrives here; returning it reports success and keeps the
    // stream from going bad.
    int overflow(int c) override { return c; }
};

// The shortest text that reads back as the same float.
std::string num(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? p : buf);
}

// A small, fully specified generator, so that a seed means the same run everywhere.
struct SplitMix {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must be above zero, since it is the divisor.
    long below(long n) { return long(next() % uint64_t(n)); }
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and never 1.
    float unit() { return float(next() >> 40) / float(1 << 24); }
    float between(float a, float b) { return a + (b - a) * unit(); }
};

// The scene was finished and the next one is not written yet: the scene was
// left, which is no fault of its own.
bool missing_next_scene(const std::string& line) {
    return line.find("not started:") != std::string::npos && line.find("no such scene file") != std::string::npos;
}

}  // namespace

struct Monkey::Impl {
    NullBuffer null;
    std::ostream quiet{&null};
    std::ostringstream driver_err;
    // Declared after the streams it is given, so it is destroyed before them.
    std::unique_ptr<Automation> driver;
    std::ofstream script;
    SplitMix rng;
    // Index of the next log line to check for faults, while log_start marks where the current
    // event's lines begin.
    size_t log_seen = 0;
    size_t log_start = 0;
};

Monkey::Monkey(GameOptions game, MonkeyOptions options, std::ostream& err)
    : game_options_(std::move(game)), options_(std::move(options)), err_(err), impl_(std::make_unique<Impl>()) {
    impl_->rng.s = options_.seed;
    game_options_.seed = options_.seed;
#ifdef SC_SANITIZED
    __sanitizer_set_death_callback(write_crash_note);
#else
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, on_fatal_signal);
#endif
}

Monkey::~Monkey() {
    impl_->driver.reset();
#ifndef SC_SANITIZED
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, SIG_DFL);
#endif
}

// A fresh game at the start of the scene, and a fresh script.
bool Monkey::start() {
    // The driver was built on the old game's engine, so it goes before the game does. The random
    // generator is not reseeded here: a later start goes on with new input instead of repeating
    // the first.
    impl_->driver.reset();
    game_.reset();
    GameManager::reset_for_tests();
    ZeloAdsManager::reset_for_tests();
    game_ = std::make_unique<Game>(game_options_);
    if (options_.screen_w > 0) game_->engine.set_screen_size(options_.screen_w, options_.screen_h);
    if (!game_->engine.load_scene_now(options_.scene)) {
        err_ << "monkey: " << game_->engine.last_load_error() << "\n";
        return false;
    }
    impl_->driver = std::make_unique<Automation>(game_->engine, impl_->quiet, impl_->driver_err, options_.frame_step);
    // Lines logged while the scene loaded are skipped by both marks, so they can neither be a
    // fault nor count as leaving.
    impl_->log_seen = impl_->log_start = game_->engine.log().lines().size();
    left_ = false;
    ++starts_;
    since_start_ = 0;
    if (!options_.script_path.empty()) {
        // Opening a stream that is already open fails, hence the close. On the first start the
        // close itself fails, and the successful open clears that state.
        impl_->script.close();
        impl_->script.open(options_.script_path, std::ios::trunc);
        if (!impl_->script) {
            err_ << "monkey: cannot write " << options_.script_path << ": " << std::strerror(errno) << "\n";
            return false;
        }
        impl_->script << "#! args: --scene " << options_.scene << " --seed " << options_.seed << "\n"
                      << "# monkey: seed " << options_.seed << ", start " << starts_ << " of scene "
                      << options_.scene << "\n";
        impl_->script.flush();
    }
    return true;
}

bool Monkey::fault(long n, const std::string& what) {
    err_ << "monkey: fault at event " << n << " (seed " << options_.seed << ", scene " << options_.scene
         << ", now in " << game_->engine.scene_name() << "): " << what << "\n";
    if (!options_.script_path.empty())
        err_ << "monkey: replay with: sitecrew --headless --scene " << options_.scene << " --seed " << options_.seed
             << " --script " << options_.script_path << "\n";
    return false;
}

// One random event, run through the driver and written to the script.
bool Monkey::event(long n) {
    Engine& e = game_->engine;
    SplitMix& r = impl_->rng;
    // What can be touched now: active objects with a collider or a button.
    std::vector<const GameObject*> touchable;
    for (auto& o : e.objects()) {
        if (!o->active_in_hierarchy() || o->destroying()) continue;
        const Collider* c = o->get<Collider>();
        bool button = o->get<UiButton>() != nullptr;
        if ((c && c->enabled) || button) touchable.push_back(o.get());
    }
    auto point = [&]() {
        Vec3 w;
        // Four picks in five land near a touchable object. With nothing to touch, the test stops
        // early and draws no number.
        if (!touchable.empty() && r.below(5) != 0) {
            w = touchable[size_t(r.below(long(touchable.size())))]->position();
            w.x += r.between(-0.8f, 0.8f);
            w.y += r.between(-0.8f, 0.8f);
        } else {
            // Anywhere on the screen (a share of misses).
            w = e.screen_to_world({r.between(0, float(e.screen_width())), r.between(0, float(e.screen_height())), 10});
        }
        return num(w.x) + " " + num(w.y);
    };
    // Rounds to whole sixtieths of a second: 0.33 gives 19.8, rounded to 20, written as
    // 0.33333334.
    auto seconds = [&](float lo, float hi) { return num(float(std::lround(r.between(lo, hi) * 60)) / 60); };

    std::vector<std::string> lines;
    // Out of 100: 35 taps, 25 drags, 15 presses with one to four moves, 5 back keys and 20 waits.
    long kind = r.below(100);
    if (kind < 35) lines.push_back("tap " + point());
    else if (kind < 60) lines.push_back("drag " + point() + " " + point() + " " + seconds(0.05f, 1.2f));
    else if (kind < 75) {
        lines.push_back("press " + point());
        for (long k = 0, moves = 1 + r.below(4); k < moves; ++k) lines.push_back("move " + point() + " " + seconds(0.02f, 0.6f));
        lines.push_back("release");
    } else if (kind < 80) lines.push_back("key back");
    else lines.push_back("wait " + seconds(0, 2));
    if (r.below(2) == 0) lines.push_back("wait " + seconds(0, 0.5f));

    // A long scene name or path is cut to fit, and the text stays terminated, which strlen in
    // write_crash_note() relies on.
    std::snprintf(g_crash_note, sizeof g_crash_note,
                  "monkey: fault at event %ld (seed %llu, scene %s): the process died; the run is in %s\n", n,
                  (unsigned long long)options_.seed, options_.scene.c_str(),
                  options_.script_path.empty() ? "(no script: use --record FILE)" : options_.script_path.c_str());
    // The whole event is written and flushed before its first command runs, so a crash leaves the
    // fatal command in the script.
    for (const std::string& l : lines) {
        if (impl_->script.is_open()) impl_->script << l << "\n";
    }
    impl_->script.flush();
    for (const std::string& l : lines) {
        impl_->driver_err.str("");
        if (!impl_->driver->command(l)) return fault(n, "the driver refused \"" + l + "\": " + impl_->driver_err.str());
        const auto& log = e.log().lines();
        for (; impl_->log_seen < log.size(); ++impl_->log_seen) {
            const std::string& line = log[impl_->log_seen];
            // rfind with position 0 tests only the start of the line. A missing next scene passes
            // here and sets left_ below.
            if (line.rfind("error:", 0) == 0 && !missing_next_scene(line)) return fault(n, line);
            // Random input must never get past the grown-ups' gate.
            if (line.rfind("link: open ", 0) == 0) return fault(n, "a link left the game: " + line);
        }
        // Commands left over after a quit are not run, though the script already holds them.
        if (impl_->driver->quit()) break;
    }
    ++since_start_;
    for (size_t k = impl_->log_start; k < e.log().lines().size(); ++k)
        if (missing_next_scene(e.log().lines()[k])) left_ = true;
    impl_->log_start = e.log().lines().size();
    return true;
}

bool Monkey::run() {
    if (!start()) return false;
    for (long n = 1; n <= options_.events; ++n) {
        if (!event(n)) return false;
        if (impl_->driver->quit() || left_ || game_->engine.scene_name() != options_.scene) {
            // No restart after the last event, so game() still shows how that event left things.
            if (n < options_.events && !start()) return false;
        }
    }
    // An empty note makes the handler write nothing, so a later crash is not blamed on the last
    // event.
    g_crash_note[0] = 0;
    return true;
}

}  // namespace sc

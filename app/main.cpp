// sitecrew: the game. In a window by default; with --headless it runs on the
// fixed clock, driven by an automation script (see app/automation.hpp).

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/automation.hpp"
#include "app/game.hpp"
#include "app/input_recorder.hpp"
#include "app/monkey.hpp"
#ifdef SC_HAVE_WINDOW
#include "platform/window/window.hpp"
#endif

namespace {

const char* kUsage =
    "usage: sitecrew [--headless] [--scene NAME] [--settings FILE] [--seed N] [--script FILE|-]\n"
    "                [--data DIR] [--fps N] [--render] [--show-ad-slots] [--frames N] [--screen WxH]\n"
    "                [--monkey N] [--record FILE] [--verbose] [--whole-sprites] [--whole-frames]\n"
    "                [--realtime] [--no-fade]\n";

struct Options {
    bool headless = false;
    bool render = false;
    bool show_ad_slots = false;
    bool fade_in = true;
    bool whole_sprites = false;   // window, for measuring: every sprite drawn whole and blended
    bool whole_frames = false;    // window, for measuring: every frame drawn whole (no kept frame)
    bool verbose = false;  // window: the debug log on standard error
    bool realtime = false; // window script: played at the clock's pace, as a child hears it
    std::string scene = "mainmenu";
    std::string settings;
    std::string script;  // empty or "-" = standard input
    std::string data;
    uint64_t seed = 1;
    bool seeded = false;   // --seed given
    float fps = 60;
    int frames = 0;  // window: quit after presenting this many (0: until closed)
    int screen_w = 0, screen_h = 0;  // headless: the screen's size; window: its first size
    long monkey = 0;  // headless: this many random events first
    std::string record;  // window: the session's input as a script; monkey: its run
};

// "WxH", both positive.
bool parse_size(const std::string& v, int& w, int& h) {
    // For "2400x1080" the x is at index 4, so the first four characters give w and the rest gives
    // h.
    size_t x = v.find('x');
    if (x == std::string::npos) return false;
    auto [p1, e1] = std::from_chars(v.data(), v.data() + x, w);
    auto [p2, e2] = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
    // Each number must fill its whole side of the x, so "2400x1080p" and "x1080" are refused. The
    // outputs may already have changed when this returns false.
    return e1 == std::errc() && p1 == v.data() + x && e2 == std::errc() && p2 == v.data() + v.size() && w > 0 &&
           h > 0 && w <= 16384 && h <= 16384;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "sitecrew: " << a << " needs a value\n" << kUsage;
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--render") o.render = true;
        else if (a == "--show-ad-slots") o.show_ad_slots = true;
        else if (a == "--no-fade") o.fade_in = false;
        else if (a == "--whole-sprites") o.whole_sprites = true;
        else if (a == "--whole-frames") o.whole_frames = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--realtime") o.realtime = true;
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--settings") {
            if (!value(o.settings)) return false;
            if (o.settings.empty()) {
                std::cerr << "sitecrew: --settings needs a file name (headless runs without it keep settings in memory)\n";
                return false;
            }
        }
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--data") { if (!value(o.data)) return false; }
        else if (a == "--record") { if (!value(o.record)) return false; }
        else if (a == "--monkey") {
            if (!value(v)) return false;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.monkey);
            if (ec != std::errc() || p != v.data() + v.size() || o.monkey < 1 || o.monkey > 1000000000) {
                std::cerr << "sitecrew: bad event count \"" << v << "\" (1 to 1000000000)\n";
                return false;
            }
        }
        else if (a == "--screen") {
            if (!value(v)) return false;
            if (!parse_size(v, o.screen_w, o.screen_h)) {
                std::cerr << "sitecrew: bad screen size \"" << v << "\" (WxH, for example 2400x1080)\n";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            if (ec != std::errc() || p != v.data() + v.size() || o.frames < 1) {
                std::cerr << "sitecrew: bad frame count \"" << v << "\"\n";
                return false;
            }
        } else if (a == "--seed" || a == "--fps") {
            if (!value(v)) return false;
            if (a == "--seed") {
                o.seeded = true;
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
                if (ec != std::errc() || p != v.data() + v.size()) {
                    std::cerr << "sitecrew: bad seed \"" << v << "\"\n";
                    return false;
                }
            } else {
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.fps);
                if (ec != std::errc() || p != v.data() + v.size() || !(o.fps >= 1 && o.fps <= 1000)) {
                    std::cerr << "sitecrew: bad frame rate \"" << v << "\"\n";
                    return false;
                }
            }
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            std::cerr << "sitecrew: unknown option \"" << a << "\"\n" << kUsage;
            return false;
        }
    }
#ifndef SC_HAVE_WINDOW
    if (o.script.size() && !o.headless) {
        std::cerr << "sitecrew: --script needs --headless\n";
        return false;
    }
#endif
    if (o.script.size() && !o.headless && (!o.record.empty() || o.frames)) {
        std::cerr << "sitecrew: a script played in the window takes neither --record nor --frames\n";
        return false;
    }
    if (!o.record.empty() && o.headless && !o.monkey) {
        std::cerr << "sitecrew: --record is for the window (and the monkey's run)\n";
        return false;
    }
    if (o.realtime && (o.headless || o.script.empty())) {
        std::cerr << "sitecrew: --realtime paces a script played in the window (--script FILE, without --headless)\n";
        return false;
    }
    if (o.monkey && !o.headless) {
        std::cerr << "sitecrew: --monkey needs --headless\n";
        return false;
    }
    if (o.frames && o.headless) {
        std::cerr << "sitecrew: --frames is for the window; headless runs stop with their script\n";
        return false;
    }
    return true;
}

// A --record file may be made or replaced; a folder, a pipe or a device is
// refused (writing would fail, or wait forever for a reader).
bool record_path_ok(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;   // what is missing is made
    const char* what = S_ISDIR(st.st_mode) ? "a folder" : S_ISFIFO(st.st_mode) ? "a pipe" : "not a regular file";
    std::cerr << "sitecrew: --record " << path << ": " << what << "; give the name of a file to write\n";
    return false;
}

// The monkey's own record when none is given: a new file in the temporary
// folder, made afresh (never an existing file or a link followed); empty
// with a message when none can be made.
std::string new_monkey_record(const Options& o) {
    std::string scene = o.scene;
    for (char& c : scene)
        if (c == '/') c = '_';
    std::string path;
    try {
        path = (std::filesystem::temp_directory_path() /
                ("sitecrew-monkey-" + scene + "-" + std::to_string(o.seed) + "-XXXXXX.sc"))
                   .string();
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "sitecrew: no temporary folder for the monkey's record (" << e.what() << "); give --record FILE\n";
        return {};
    }
    int fd = ::mkstemps(path.data(), 3);
    if (fd < 0) {
        std::cerr << "sitecrew: cannot make the monkey's record " << path << ": " << std::strerror(errno)
                  << "; give --record FILE\n";
        return {};
    }
    ::close(fd);
    return path;
}

// The monkey's events, then the script (if any) from where they left the game.
int run_monkey(const sc::GameOptions& go, const Options& o) {
    sc::MonkeyOptions mo;
    mo.events = o.monkey;
    mo.seed = o.seed;
    mo.scene = o.scene;
    mo.frame_step = 1.0f / o.fps;
    mo.screen_w = o.screen_w;
    mo.screen_h = o.screen_h;
    mo.script_path = o.record.empty() ? new_monkey_record(o) : o.record;
    if (mo.script_path.empty()) return 1;
    sc::Monkey monkey(go, mo, std::cerr);
    if (!monkey.run()) return 1;
    std::cerr << "monkey: " << o.monkey << " events from scene " << o.scene << " (seed " << o.seed
              << "), no fault\n";
    if (o.record.empty()) std::cerr << "monkey: the commands of its last start are in " << mo.script_path << "\n";
    if (o.script.empty()) return 0;
    std::ifstream in(o.script);
    if (!in) {
        std::cerr << "sitecrew: cannot read script \"" << o.script << "\": " << std::strerror(errno) << "\n";
        return 1;
    }
    // What the monkey left moving comes to rest before the script goes on.
    std::stringstream text;
    text << "wait 3\n" << in.rdbuf();
    bool gate_closed = false;
    std::string gate_wait;
    {
        // The rest, and the close a child would tap on a grown-ups' gate left
        // up; a gate the monkey's wrong answers keep shut opens again first.
        std::ostringstream quiet_out, quiet_err;
        sc::Automation settle(monkey.game().engine, quiet_out, quiet_err, 1.0f / o.fps);
        settle.command("wait 3");
        gate_closed = settle.command("gate-tap close");
        if (float shut = monkey.game().grown_ups.shut_for(); shut > 0) {
            gate_wait = "wait " + std::to_string(shut + 0.1f) + "\n";
            settle.command(gate_wait.substr(0, gate_wait.size() - 1));
        }
    }
    sc::Automation driver(monkey.game().engine, std::cout, std::cerr, 1.0f / o.fps);
    // A step the monkey has done already counts as done.
    driver.watch_log_from(0);
    if (monkey.game().engine.quit_requested() || monkey.game().engine.scene_name() != o.scene) {
        std::cerr << "monkey: its last events left " << o.scene << " for "
                  << (monkey.game().engine.quit_requested() ? "the desktop (quit)" : monkey.game().engine.scene_name())
                  << "; the script is not needed\n";
        return 0;
    }
    std::string rest = text.str().substr(7);
    std::istringstream script_text(rest);
    int rc = driver.run(script_text);
    if (rc != 0) {
        std::ofstream(mo.script_path, std::ios::app)
            << "# then, after a pause (and a gate left up closed), the script " << o.script << ":\n"
            << "wait 3\n" << (gate_closed ? "gate-tap close\n" : "") << gate_wait << rest;
        std::cerr << "monkey: " << o.script << " failed after the monkey's " << monkey.events_in_this_start()
                  << " events of this start of " << o.scene << "; the whole run is in " << mo.script_path << "\n";
    }
    return rc;
}

int run_headless(sc::Game& game, const Options& o) {
    sc::Automation driver(game.engine, std::cout, std::cerr, 1.0f / o.fps);
#ifdef SC_HAVE_WINDOW
    std::unique_ptr<sc::FrameCapture> capture;
    sc::WindowOptions wo;
    wo.show_ad_slots = o.show_ad_slots;
    wo.fade_in = o.fade_in;
    wo.asset_dir = SC_ASSET_DIR;
    auto ensure_capture = [&](std::string* error) {
        if (!capture) capture = sc::make_frame_capture(wo, error);
        return capture != nullptr;
    };
    if (o.render) {
        std::string error;
        if (!ensure_capture(&error)) {
            std::cerr << "sitecrew: --render: " << error << "\n";
            return 1;
        }
        driver.on_frame = [&](sc::Engine& e) { capture->draw(e); };
    }
    driver.save_shot = [&](const std::string& path, std::string* error) {
        if (!ensure_capture(error)) return false;
        capture->draw(game.engine);
        return capture->save_png(path, error);
    };
#else
    if (o.render) {
        std::cerr << "sitecrew: --render: this build has no renderer\n";
        return 1;
    }
#endif
    if (!game.engine.load_scene_now(o.scene)) {
        std::cerr << "sitecrew: " << game.engine.last_load_error() << "\n";
        return 1;
    }
    if (o.script.empty() || o.script == "-") return driver.run(std::cin);
    std::ifstream in(o.script);
    if (!in) {
        std::cerr << "sitecrew: cannot read script \"" << o.script << "\": " << std::strerror(errno) << "\n";
        return 1;
    }
    return driver.run(in);
}

}  // namespace

#ifdef SC_HAVE_WINDOW
// --script without --headless: the script's driver steps the game on the
// fixed clock, as fast as the frames are made (with --realtime, one step per
// step's length on the clock), and the window shows every frame, with its
// sound. The script's touches and back key reach the game
// through the window's event queue. The driver's output is the headless run's.
int play_in_window(sc::Game& game, const Options& o, sc::WindowOptions wo) {
    if (o.screen_w > 0) {
        wo.width = o.screen_w;
        wo.height = o.screen_h;
    }
    if (o.realtime) wo.paced_step = 1.0f / o.fps;
    // The driver first, so that it reports the first scene as it loads.
    sc::Automation driver(game.engine, std::cout, std::cerr, 1.0f / o.fps);
    if (!game.engine.load_scene_now(o.scene)) {
        std::cerr << "sitecrew: " << game.engine.last_load_error() << "\n";
        return 1;
    }
    std::string error;
    auto window = sc::open_stepped_window(game.engine, wo, &error);
    if (!window) {
        std::cerr << "sitecrew: " << error << "\n";
        return 1;
    }
    driver.input_hook = sc::Automation::InputHook{
        [&](sc::Vec2 at) { window->touch_press(at); },
        [&](sc::Vec2 at) { window->touch_move(at); },
        [&] { window->touch_release(); },
        [&] { window->back_key(); },
        [&] { window->deliver(); },
    };
    driver.on_frame = [&](sc::Engine& e) {
        if (!window->present()) e.quit();
    };
    std::ifstream in(o.script);
    if (o.script != "-" && !in) {
        std::cerr << "sitecrew: cannot read script \"" << o.script << "\": " << std::strerror(errno) << "\n";
        return 1;
    }
    window->present();
    return driver.run(o.script == "-" ? std::cin : in);
}
#endif

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    sc::GameOptions go;
    go.data_dir = o.data;
    // Headless runs and scripts are tests and tools: they touch the family's progress only when told to.
    const bool tool = o.headless || !o.script.empty();
    // They replay exactly, as measured runs (--frames) do; a game launched to
    // play without --seed gets a seed of its own.
    if (!tool && !o.frames && !o.seeded) o.seed = sc::Game::fresh_seed();
    go.seed = o.seed;
    go.settings_path = !o.settings.empty() ? o.settings : tool ? std::string() : sc::Settings::default_path();
    if (!o.record.empty() && !record_path_ok(o.record)) return 1;
    if (o.monkey) return run_monkey(go, o);
#ifdef __EMSCRIPTEN__
    // The page's game outlives main: the browser's frames go on after main
    // leaves through the runtime's unwind, which runs the destructors of
    // main's locals on the way out.
    sc::Game& game = *new sc::Game(go);
#else
    sc::Game game(go);
#endif
    if (o.screen_w > 0) game.engine.set_screen_size(o.screen_w, o.screen_h);
    if (o.headless) return run_headless(game, o);
#ifdef SC_HAVE_WINDOW
    // Some behaviours write a line every frame: the terminal hears the log only when asked.
    if (o.verbose) game.log.add_sink([](const std::string& line) { std::cerr << line << "\n"; });
    sc::WindowOptions wo;
    wo.show_ad_slots = o.show_ad_slots;
    wo.fade_in = o.fade_in;
    wo.whole_sprites = o.whole_sprites;
    wo.whole_frames = o.whole_frames;
    wo.asset_dir = SC_ASSET_DIR;
    if (!o.script.empty()) return play_in_window(game, o, wo);
    if (!game.engine.load_scene_now(o.scene)) {
        std::cerr << "sitecrew: " << game.engine.last_load_error() << "\n";
        return 1;
    }
    // Nothing reads the log back in a plain game: its lines go to the sinks only.
    game.log.keep_lines(false);
    wo.frames = o.frames;
    if (o.screen_w > 0) {
        wo.width = o.screen_w;
        wo.height = o.screen_h;
    }
    // --record: the session on the fixed clock, its input written as a script.
    std::ofstream record_file;
    std::unique_ptr<sc::InputRecorder> recorder;
    if (!o.record.empty()) {
        record_file.open(o.record, std::ios::trunc);
        if (!record_file) {
            std::cerr << "sitecrew: cannot write " << o.record << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        recorder = std::make_unique<sc::InputRecorder>(record_file, 1.0f / o.fps);
        std::string settings = "# settings at the start:";
        for (auto& [k, v] : game.settings.values()) settings += " " + k + "=" + std::to_string(v);
        recorder->begin(game.engine, o.scene, o.seed, settings + "\n");
        wo.fixed_step = 1.0f / o.fps;
        wo.before_step = [&](sc::Engine& e) { recorder->frame(e); };
    }
    return sc::run_window(game.engine, wo);
#else
    std::cerr << "sitecrew: this build has no window; run it with --headless --script FILE\n";
    return 1;
#endif
}

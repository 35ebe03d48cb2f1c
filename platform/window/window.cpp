// The desktop backend: an SDL2 window with a GL ES 3.0 context, the shared
// renderer and sound, and the window's input fed into the engine.

#include "platform/window/window.hpp"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/window/audio_output.hpp"
#include "platform/window/frame_pacer.hpp"
#include "platform/window/gl_context.hpp"
#include "platform/window/letterbox.hpp"
#include "platform/window/renderer.hpp"
#include "platform/window/shot_folder.hpp"
#include "platform/window/store_link.hpp"
#include "platform/window/window_input.hpp"

namespace sc {

namespace {

constexpr double kFramePeriod = 1.0 / 60;   // the cap, for drivers that do not pace
constexpr Uint32 kHiddenWaitMs = 250;       // how long a hidden window sleeps for an event
constexpr float kMaxFrameTime = 1.0f / 3;   // a longer stall counts as this much game time
constexpr int kMmapThreshold = 256 * 1024;  // bytes; larger blocks are mapped on their own

struct Warner {
    std::set<std::string> seen;
    void operator()(const std::string& w) {
        if (seen.insert(w).second) std::cerr << "sitecrew: " << w << "\n";
    }
};

double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpu_seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Per-frame times of a measured run (--frames), in milliseconds; and the
// CPU time of the whole run after the first frame, which counts what the GL
// driver's own threads draw while the main thread sleeps between frames.
struct FrameTimes {
    std::vector<double> work, thread_cpu, process_cpu;
    double run_thread_start = 0, run_process_start = 0;

    static std::string median_p99(std::vector<double> ms) {
        std::sort(ms.begin(), ms.end());
        char out[64];
        std::snprintf(out, sizeof out, "median %.3f ms, p99 %.3f ms", ms[ms.size() / 2],
                      ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]);
        return out;
    }
    void start_run() {
        run_thread_start = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        run_process_start = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
    }
    // Call with the driver's work finished.
    void report(std::ostream& out) const {
        if (work.empty()) return;
        out << "sitecrew: " << work.size() << " frames after the first: work to present "
            << median_p99(work) << "; main-thread CPU " << median_p99(thread_cpu) << "; process CPU "
            << median_p99(process_cpu) << "\n";
        double n = double(work.size());
        char line[160];
        std::snprintf(line, sizeof line,
                      "whole run after the first frame: main-thread CPU %.3f ms a frame, "
                      "process CPU (all threads) %.3f ms a frame",
                      (cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - run_thread_start) * 1000 / n,
                      (cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - run_process_start) * 1000 / n);
        out << "sitecrew: " << line << "\n";
    }
};

// A new file in the pictures folder, named for the moment it is taken.
std::string shot_name() {
    std::time_t now = std::time(nullptr);
    char stamp[32] = "shot";
    if (std::tm* t = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", t);
    return new_shot_path(pictures_folder([](const char* name) { return std::getenv(name); }), stamp);
}

class DesktopWindow {
public:
    DesktopWindow(Engine& engine, const WindowOptions& options, std::unique_ptr<GlContext> context,
                  std::shared_ptr<ImagePrefetch> prefetch)
        : engine_(engine), options_(options), context_(std::move(context)),
          renderer_(options.asset_dir, [this](const std::string& w) { warn_(w); }) {
        render_options_.show_ad_slots = options.show_ad_slots;
        render_options_.fade_in = options.fade_in;
        render_options_.whole_sprites = options.whole_sprites;
        if (options.whole_frames) render_options_.redraw = RenderOptions::Redraw::Whole;
        if (prefetch) renderer_.use_prefetch(std::move(prefetch));
        if (auto* links = recording_opener(engine.ads().links)) {
            links_ = links;
            links->forward = [this](const std::string& link) {
                std::string url = store_web_url(link);
                if (url.empty()) warn_("not opening link \"" + link + "\"");
                else if (!open_in_browser(url)) warn_("cannot open a browser for " + url);
            };
        }
    }
    ~DesktopWindow() {
        if (links_) links_->forward = nullptr;
        if (audio_) audio_->stop_all();
    }

    bool ok() const { return renderer_.ok(); }
    const std::string& error() const { return renderer_.error(); }

    int run() {
        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        FrameTimes times;
        int presented = 0;
        while (!engine_.quit_requested()) {
            Uint64 frame_start = SDL_GetPerformanceCounter();
            double thread_start = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
            double process_start = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
            input_.begin_frame(engine_.input());
            if (!pump_events()) break;
            if (hidden_) {
                last = SDL_GetPerformanceCounter();
                pacer_.reset();
                continue;
            }
            Uint64 now = SDL_GetPerformanceCounter();
            float dt = std::min(float(double(now - last) / freq), kMaxFrameTime);
            last = now;
            if (options_.fixed_step > 0) dt = options_.fixed_step;
            if (options_.before_step) options_.before_step(engine_);
            engine_.step(dt);
            if (audio_) audio_->update(engine_);
            draw();
            double spent = double(SDL_GetPerformanceCounter() - frame_start) / freq;
            if (options_.frames > 0) {
                if (++presented == 1) {
                    std::cerr << "sitecrew: first frame presented at " << std::fixed << std::setprecision(6)
                              << steady_seconds() << std::defaultfloat << " s (video " << context_->driver()
                              << ", " << context_->renderer_name() << ")\n";
                    times.start_run();
                } else {
                    times.work.push_back(spent * 1000);
                    times.thread_cpu.push_back((cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - thread_start) * 1000);
                    times.process_cpu.push_back((cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - process_start) * 1000);
                }
                if (presented >= options_.frames) break;
            }
            if (!audio_) {
                // The sound device opens after the first frame, not before it; what
                // the scene started meanwhile is picked up at its offset.
                audio_ = std::make_unique<AudioOutput>(options_.asset_dir, [this](const std::string& w) { warn_(w); });
                audio_->update(engine_);
            }
            double wait = pacer_.wait_before_frame(double(SDL_GetPerformanceCounter()) / freq);
            if (wait > 0) SDL_Delay(Uint32(wait * 1000 + 0.5));
        }
        if (!times.work.empty()) glFinish();   // the last frames' drawing counts too
        times.report(std::cerr);
        return 0;
    }

    // --- A game the caller steps (SteppedWindow)

    void script_press(Vec2 at) {
        push_finger(finger_down_ ? SDL_FINGERMOTION : SDL_FINGERDOWN, at);
        finger_down_ = true;
    }
    void script_move(Vec2 at) {
        if (finger_down_) {
            push_finger(SDL_FINGERMOTION, at);
            return;
        }
        // No finger hovers: the mouse does, at the nearest window point.
        Vec2 p = drawable_point(at);
        SDL_Event e{};
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(context_->window());
        e.motion.which = kScriptMouse;
        e.motion.x = int(std::lround(p.x / point_scale_x_));
        e.motion.y = int(std::lround(p.y / point_scale_y_));
        SDL_PushEvent(&e);
    }
    void script_release() {
        if (finger_down_) push_finger(SDL_FINGERUP, finger_at_);
        finger_down_ = false;
    }
    void script_back() {
        SDL_Event e{};
        e.key.type = SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(context_->window());
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        if (SDL_PushEvent(&e) == 1) ++backs_queued_;
    }

    // The frame's events: the script's into the engine's Input, the rest for
    // what they ask of the window only.
    void deliver_stepped() {
        Input& in = engine_.input();
        input_.begin_frame(in);
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            if (from_script(e)) {
                stepped_request(input_.handle(e, in));
            } else if (lets_go(e)) {
                update_view();   // the window's mapping would let go of the script's finger
            } else if (!pointer_event(e)) {
                Input ignored;
                stepped_request(input_.handle(e, ignored));
            }
        }
    }

    bool present_stepped() {
        if (closed_) return false;
        draw();
        if (!audio_) audio_ = std::make_unique<AudioOutput>(options_.asset_dir, [this](const std::string& w) { warn_(w); });
        audio_->update(engine_);
        if (options_.paced_step > 0) {
            double wait = stepped_pacer_.wait_before_frame(steady_seconds());
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        return true;
    }

private:
    // The script's own touch device and mouse, told apart from a person's.
    static constexpr SDL_TouchID kScriptTouch = 0x5c71;
    static constexpr Uint32 kScriptMouse = 0x5c71;

    void push_finger(Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.touchId = kScriptTouch;
        e.tfinger.fingerId = 0;
        // Fractions of the window, as a touch screen gives them: the window's
        // mapping takes them back to `at` to a float's precision.
        Vec2 p = drawable_point(at);
        e.tfinger.x = p.x / float(drawable_w_);
        e.tfinger.y = p.y / float(drawable_h_);
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        e.tfinger.windowID = SDL_GetWindowID(context_->window());
        SDL_PushEvent(&e);
        finger_at_ = at;
    }

    // A point of the engine's screen in drawable pixels (origin top left).
    Vec2 drawable_point(Vec2 at) const {
        return {float(view_.x()) + at.x / float(view_.logical_width()) * float(view_.width()),
                float(view_.y()) + (1 - at.y / float(view_.logical_height())) * float(view_.height())};
    }

    bool from_script(const SDL_Event& e) {
        switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return e.tfinger.touchId == kScriptTouch;
        case SDL_MOUSEMOTION: return e.motion.which == kScriptMouse;
        case SDL_KEYUP:
            if (e.key.keysym.sym != SDLK_AC_BACK || backs_queued_ == 0) return false;
            --backs_queued_;
            return true;
        default: return false;
        }
    }

    // Hidden, minimised, out of focus: everything held would be let go.
    static bool lets_go(const SDL_Event& e) {
        if (e.type != SDL_WINDOWEVENT) return false;
        Uint8 w = e.window.event;
        return w == SDL_WINDOWEVENT_HIDDEN || w == SDL_WINDOWEVENT_MINIMIZED || w == SDL_WINDOWEVENT_FOCUS_LOST;
    }

    static bool pointer_event(const SDL_Event& e) {
        switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_MULTIGESTURE:
        case SDL_DOLLARGESTURE:
        case SDL_DOLLARRECORD: return true;
        default: return false;
        }
    }

    void stepped_request(const WindowRequest& r) {
        if (r.quit) closed_ = true;
        if (r.toggle_fullscreen) toggle_fullscreen();
        if (r.screenshot) shot_requested_ = true;
        if (r.view_changed) update_view();
    }

    // False when the window closes.
    bool pump_events() {
        SDL_Event e;
        // While hidden, sleep until something happens rather than spin.
        bool got = hidden_ ? SDL_WaitEventTimeout(&e, kHiddenWaitMs) != 0 : SDL_PollEvent(&e) != 0;
        while (got) {
            if (!handle(e)) return false;
            got = SDL_PollEvent(&e) != 0;
        }
        return true;
    }

    void update_view() {
        int dw = 0, dh = 0, ww = 0, wh = 0;
        context_->drawable_size(&dw, &dh);
        context_->window_size(&ww, &wh);
        drawable_w_ = dw;
        drawable_h_ = dh;
        // The game takes the window's shape: no bars from 4:3 to 21:9.
        view_ = Letterbox::fill(dw, dh);
        engine_.set_screen_size(view_.logical_width(), view_.logical_height());
        point_scale_x_ = ww > 0 ? float(dw) / float(ww) : 1.0f;
        point_scale_y_ = wh > 0 ? float(dh) / float(wh) : 1.0f;
        input_.set_view(view_, dw, dh, point_scale_x_, point_scale_y_);
    }

    void set_hidden(bool hidden) {
        if (hidden == hidden_) return;
        hidden_ = hidden;
        if (audio_) audio_->pause(hidden);
        if (hidden) input_.release_all(engine_.input());
    }

    // False when the window closes.
    bool handle(const SDL_Event& e) {
        WindowRequest r = input_.handle(e, engine_.input());
        if (r.quit) return false;
        if (r.hide) set_hidden(true);
        if (r.show) set_hidden(false);
        if (r.toggle_fullscreen) toggle_fullscreen();
        if (r.screenshot) shot_requested_ = true;
        if (r.view_changed) update_view();
        return true;
    }

    void toggle_fullscreen() {
        SDL_Window* w = context_->window();
        bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        update_view();
    }

    void draw() {
        update_view();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        render_options_.target_age = context_->back_buffer_age();
        renderer_.draw(engine_, drawable_w_, drawable_h_, render_options_);
        if (shot_requested_) {
            // Read back before presenting: the back buffer is undefined after a swap.
            shot_requested_ = false;
            std::string path = shot_name(), error;
            if (renderer_.read_view().save_png(path, &error)) std::cerr << "sitecrew: saved " << path << "\n";
            else warn_("cannot save a screenshot: " + error);
        }
        // A swap flushes on a display; SDL's off-screen driver's does not, and
        // the unflushed frames would pile up in the GL driver.
        glFlush();
        context_->swap();
    }

    Engine& engine_;
    WindowOptions options_;
    std::unique_ptr<GlContext> context_;
    Warner warn_;
    Renderer renderer_;
    std::unique_ptr<AudioOutput> audio_;   // opened once the first frame is on screen
    RenderOptions render_options_;
    WindowInput input_;
    FramePacer pacer_{kFramePeriod};
    FramePacer stepped_pacer_{options_.paced_step > 0 ? options_.paced_step : kFramePeriod};
    RecordingLinkOpener* links_ = nullptr;
    int drawable_w_ = 1, drawable_h_ = 1;
    Letterbox view_;
    float point_scale_x_ = 1, point_scale_y_ = 1;
    bool hidden_ = false;
    // A stepped window's: the script's finger, its back keys in the queue, the window closed.
    bool finger_down_ = false;
    Vec2 finger_at_;
    int backs_queued_ = 0;
    bool closed_ = false;
    bool shot_requested_ = false;
};

}  // namespace

namespace {
// Opens the window and its renderer; nullptr with a message in `error`.
// `paced`: its frames wait for the display (vsync) where the display does.
std::unique_ptr<DesktopWindow> open_window(Engine& engine, const WindowOptions& options, bool paced,
                                           std::string* error) {
    GlContextOptions go;
    go.vsync = paced;
    go.width = options.width;
    go.height = options.height;
    go.fullscreen = options.fullscreen;
    // Image buffers (megabytes each, for a moment) go back to the system when
    // freed instead of staying in the heap: glibc would otherwise raise its
    // mmap threshold past the first one it frees.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    // The first frame's images decode while the GL context is being made.
    std::shared_ptr<ImagePrefetch> prefetch;
    if (!options.asset_dir.empty()) {
        prefetch = std::make_shared<ImagePrefetch>(std::thread::hardware_concurrency() >= 4 ? 2 : 1);
        for (const std::string& name : Renderer::images_in_view(engine)) {
            std::string path = TextureCache::path_in(options.asset_dir, name);
            if (!path.empty()) prefetch->request(path);
        }
    }
    auto context = GlContext::create(go, error);
    if (context && no_display(context->driver(), std::getenv("SDL_VIDEODRIVER"))) {
        *error = "no display";
        context.reset();
    }
    if (!context) {
        *error = "cannot open a window here (" + *error + "); run the game headless instead: sitecrew --headless --script FILE";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(context->window(), 320, 180);
    auto window = std::make_unique<DesktopWindow>(engine, options, std::move(context), std::move(prefetch));
    if (!window->ok()) {
        *error = "the renderer cannot start: " + window->error();
        return nullptr;
    }
    return window;
}

class Stepped : public SteppedWindow {
public:
    explicit Stepped(std::unique_ptr<DesktopWindow> w) : window_(std::move(w)) {}
    void touch_press(Vec2 at) override { window_->script_press(at); }
    void touch_move(Vec2 at) override { window_->script_move(at); }
    void touch_release() override { window_->script_release(); }
    void back_key() override { window_->script_back(); }
    void deliver() override { window_->deliver_stepped(); }
    bool present() override { return window_->present_stepped(); }

private:
    std::unique_ptr<DesktopWindow> window_;
};
}  // namespace

int run_window(Engine& engine, const WindowOptions& options) {
    std::string error;
    auto window = open_window(engine, options, true, &error);
    if (!window) {
        std::cerr << "sitecrew: " << error << "\n";
        return 1;
    }
    return window->run();
}

std::unique_ptr<SteppedWindow> open_stepped_window(Engine& engine, const WindowOptions& options, std::string* error) {
    auto window = open_window(engine, options, false, error);
    if (!window) return nullptr;
    return std::make_unique<Stepped>(std::move(window));
}

}  // namespace sc

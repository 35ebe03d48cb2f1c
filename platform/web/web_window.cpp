// The browser backend: the page's canvas with a WebGL2 context (OpenGL ES
// 3.0 to the shared renderer), the shared OpenAL sound, touch, mouse and
// key events from <emscripten/html5.h> fed into the engine, and the
// browser's animation frame as the frame loop.
//
// The canvas fills the page (shell.html); the game takes its shape (bars only
// beyond 4:3 and 21:9, platform/engine/view.hpp); the renderer letterboxes the rest
// inside it. In portrait the page asks for the device to be turned and the
// game holds still until it is. Links out open in a new tab. The debug log
// goes to the browser's console (through standard error, see pre.js).
//
// A lost WebGL context (the system took the GPU while the page was in the
// background) holds the game still; when the browser gives it back, the
// renderer is made again (shaders, buffers, textures) and the game goes on
// in the same scene and state.
//
// The start after main comes in tasks of a few tens of milliseconds (the
// renderer, the first frame's images, the shader programs' checks, then the
// frame loop), each waiting for the browser's GPU side to catch up without
// holding the page, so that no one task holds the page's main thread long
// on a slow phone or a software GPU. A new scene's
// images in view load a few milliseconds of each frame in the same way,
// the game held still and the last picture shown, before it is drawn.
//
// Under the page's test clock ("?clock=test", pre.js) the animation frame
// runs no game time: each frame the page grants (sc_web_step) is 1/60 s of
// game time, run as soon as it is asked for, so that a test plays the game
// as fast as the work goes while its touches still come through the page's
// events, between frames. Drawing (all software on a machine without a GPU)
// would cost more than the frames: the game is drawn when the page asks
// (sc_web_draw, before a screenshot) and otherwise, while frames run, on an
// animation frame twice a second.

#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/web/web_storage.hpp"
#include "platform/window/audio_output.hpp"
#include "platform/window/pointer_mapper.hpp"
#include "platform/window/renderer.hpp"
#include "platform/window/store_link.hpp"
#include "platform/window/window.hpp"

namespace sc {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kMaxFrameTime = 1.0f / 3;   // a longer stall counts as this much game time
constexpr double kMaxPixelRatio = 2;        // sharper than this costs fill rate and shows no more
constexpr double kTestClockDrawMs = 500;    // under the test clock, the page shows the game this often
constexpr double kFrameLoadMs = 4;          // a scene's images load until this far into a frame
constexpr double kStartSliceMs = 25;        // the start loads images for about this long a task
constexpr int kGpuPollMs = 2;               // the start looks this often whether the GPU side has caught up
constexpr double kGpuWaitMaxMs = 1000;      // and goes on after this long even if it has not

EM_JS(void, sc_page_event, (const char* what, double value), {
    if (Module["scEvent"]) Module["scEvent"](UTF8ToString(what), value);
});

EM_JS(int, sc_page_test_clock, (), { return Module["scTestClock"] ? 1 : 0; });

// When a step of the start was done, for measurements (sitecrew.times).
EM_JS(void, sc_page_mark, (const char* what), {
    if (Module["scMark"]) Module["scMark"](UTF8ToString(what));
});

// Calls fn(arg) in a task of its own once the page has had its turn (pre.js).
EM_JS(void, sc_page_call_later, (intptr_t fn, void* arg), { Module["scNextTask"](fn, arg); });

void next_task(void (*fn)(void*), void* arg) { sc_page_call_later(reinterpret_cast<intptr_t>(fn), arg); }

EM_JS(void, sc_open_tab, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    if (w) w.opener = null;
});

// The canvas's top left corner in the page's client coordinates.
EM_JS(void, sc_canvas_origin, (double* x, double* y), {
    var c = Module["canvas"];
    var r = c ? c.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[x >> 3] = r.left;
    HEAPF64[y >> 3] = r.top;
});

// Whether the canvas may have changed size or place since the last call
// (1 the first time): a resize observer on it, the window's resizes and
// pixel ratio, so that a frame reads the page's layout only when it changed.
EM_JS(int, sc_view_changed, (), {
    if (!Module["scView"]) {
        var view = Module["scView"] = { changed: 1 };
        var mark = function () { view.changed = 1; };
        window.addEventListener("resize", mark);
        if (typeof ResizeObserver !== "undefined" && Module["canvas"]) new ResizeObserver(mark).observe(Module["canvas"]);
        // A new pixel ratio (the page moved to another screen) resizes nothing.
        var ratio = function () {
            if (!window.matchMedia) return;
            window.matchMedia("(resolution: " + window.devicePixelRatio + "dppx)")
                .addEventListener("change", function () { mark(); ratio(); }, { once: true });
        };
        ratio();
    }
    var c = Module["scView"].changed;
    Module["scView"].changed = 0;
    return c;
});

void console_warn(const std::string& w) { emscripten_console_warn(("sitecrew: " + w).c_str()); }

struct Warner {
    std::set<std::string> seen;
    void operator()(const std::string& w) {
        if (seen.insert(w).second) console_warn(w);
    }
};

// Frame timings since the last reset, for the page's measurements.
struct FrameStats {
    int frames = 0;
    double work_sum = 0, work_max = 0;        // ms spent in step + draw
    double interval_sum = 0, interval_max = 0; // ms between animation frames
    void add(double work, double interval) {
        ++frames;
        work_sum += work;
        work_max = std::max(work_max, work);
        interval_sum += interval;
        interval_max = std::max(interval_max, interval);
    }
};

class WebWindow {
public:
    WebWindow(Engine& engine, const WindowOptions& options)
        : engine_(engine),
          asset_dir_(options.asset_dir),
          renderer_(make_renderer(QuadBatch::Programs::Later)),
          storage_(engine.settings()) {
        // The page made the drawing buffer at the size update_view gives it
        // (shell.html): it is not made again.
        emscripten_get_canvas_element_size(kCanvas, &buffer_w_, &buffer_h_);
        render_options_.show_ad_slots = options.show_ad_slots;
        render_options_.fade_in = options.fade_in;
        // In real time the scene's images not shown yet load on the frame's
        // own budget (run); under the test clock, one a frame drawn.
        render_options_.load_pending = test_clock_;
        if (auto* links = recording_opener(engine.ads().links)) {
            links->forward = [this](const std::string& link) {
                std::string url = store_web_url(link);
                if (url.empty()) warn_("not opening link \"" + link + "\"");
                else sc_open_tab(url.c_str());
            };
        }
        auto loaded = [](const std::string& name) { std::printf("[web] scene loaded: %s\n", name.c_str()); };
        if (!engine.scene_name().empty()) loaded(engine.scene_name());
        engine.on_scene_loaded(loaded);
        engine.on_scene_loaded([this](const std::string&) { scene_changed_ = first_frame_; });
        listen();
    }

    bool ok() const { return renderer_->ok(); }
    // The shader programs the renderer asked for at its start, checked one
    // at a time: how many are left, and the next (false when it did not build).
    int unchecked_programs() const { return renderer_ ? renderer_->unchecked_programs() : 0; }
    bool check_next_program() { return renderer_ && renderer_->check_next_program(); }
    // Whether the browser has built them, not waiting (with parallel_compile only).
    bool programs_built() const { return !renderer_ || renderer_->programs_built(); }
    const std::string& error() const { return renderer_->error(); }
    Engine& engine() { return engine_; }
    FrameStats& stats() { return stats_; }

    // Where a world point shows on the page, in CSS pixels of the page's client area.
    Vec2 to_page(Vec3 world) const {
        Vec3 s = engine_.world_to_screen(world);
        return screen_to_page({s.x, s.y});
    }
    // Where a point of the engine's screen shows on the page.
    Vec2 screen_to_page(Vec2 s) const {
        const Letterbox& v = mapper_.view();
        float sx = float(v.width()) / float(engine_.screen_width());
        float sy = float(v.height()) / float(engine_.screen_height());
        return {float(origin_x_) + float(v.x()) + s.x * sx,
                float(origin_y_) + float(v.y()) + (float(engine_.screen_height()) - s.y) * sy};
    }

    // One animation frame of real-time play; under the test clock, a draw
    // now and then of what the granted frames have done.
    void frame(double now_ms) {
        if (test_clock_) {
            if (undrawn_ && now_ms - drawn_ms_ >= kTestClockDrawMs) draw_now();
            return;
        }
        double interval = last_ms_ > 0 ? now_ms - last_ms_ : 0;
        float dt = last_ms_ > 0 ? std::min(float(interval / 1000), kMaxFrameTime) : 1.0f / 60;
        last_ms_ = now_ms;
        run(dt, interval, true);
    }

    // One frame the page granted under the test clock: 1/60 s of game time,
    // drawn when `draw` (and the first, as in real time). False once the
    // game has ended.
    bool granted_frame(bool draw_it) {
        if (!test_clock_ || quit_) return false;
        double now = emscripten_get_now();
        double interval = last_ms_ > 0 ? now - last_ms_ : 0;
        last_ms_ = now;
        bool first = !first_frame_;
        undrawn_ = true;
        run(1.0f / 60, interval, false);
        if (draw_it || first) draw_now();
        return !quit_;
    }

    // Before the first frame: the canvas takes its size and the images the
    // first frame draws as the scene stands, to load ahead (`preload`).
    std::vector<std::string> first_images() {
        update_view();
        return Renderer::images_in_view(engine_);
    }
    void preload(const std::string& image) {
        if (renderer_) renderer_->textures().get(image);
    }

    // Draws the game as it stands (under the test clock, frames run undrawn).
    void draw_now() {
        if (!renderer_) return;
        draw();
        undrawn_ = false;
        drawn_ms_ = emscripten_get_now();
    }

private:
    void run(float dt, double interval, bool draw_it) {
        if (quit_) return;
        double start = emscripten_get_now();

        if (sc_view_changed()) update_view();
        Input& in = engine_.input();
        if (!renderer_) {
            // The context is lost: nothing can be drawn and no game time passes.
            last_ms_ = 0;
            return;
        }
        if (portrait_) {
            // The page asks for the device to be turned: hold the game still.
            draw();
            return;
        }
        if (preload_next_ < preload_.size()) {
            // A new scene's images load a slice a frame, the game held still
            // and the last picture shown, before its first frame is drawn.
            preload_slice(start);
            stats_.add(emscripten_get_now() - start, interval);
            return;
        }
        engine_.step(dt);
        // The page's events come between frames: what the pointer held back
        // for the next frame is applied now, before they arrive.
        mapper_.begin_frame(in);
        storage_.after_frame();
        if (audio_) audio_->update(engine_);
        if (scene_changed_ && !test_clock_) {
            // A new scene: its images in view start loading in this frame.
            scene_changed_ = false;
            preload_ = Renderer::images_in_view(engine_);
            preload_next_ = 0;
            preload_slice(start);
        }
        if (draw_it && preload_next_ >= preload_.size()) {
            draw();
            // The scene's images not shown yet, while the frame has time.
            renderer_->load_pending([&] { return emscripten_get_now() - start < kFrameLoadMs; });
        }
        if (engine_.quit_requested()) {
            quit_ = true;
            if (audio_) audio_->stop_all();
            emscripten_cancel_main_loop();
            sc_page_event("quit", 0);
            return;
        }
        stats_.add(emscripten_get_now() - start, interval);
        if (!first_frame_) {
            first_frame_ = true;
            sc_page_event("first-frame", 0);
            // Sound opens after the first frame, in a task of its own (making
            // its context is a long call in some browsers); what the scene
            // plays by then starts with it.
            emscripten_async_call([](void* self) { static_cast<WebWindow*>(self)->open_sound(); }, this, 0);
        }
    }

    // Loads the new scene's images until kFrameLoadMs into the frame.
    void preload_slice(double frame_start) {
        while (preload_next_ < preload_.size() && emscripten_get_now() - frame_start < kFrameLoadMs)
            preload(preload_[preload_next_++]);
        if (preload_next_ >= preload_.size()) {
            preload_.clear();
            preload_next_ = 0;
        }
    }

    void update_view() {
        double css_w = 0, css_h = 0;
        emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
        double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
        int w = std::max(1, int(std::lround(css_w * ratio)));
        int h = std::max(1, int(std::lround(css_h * ratio)));
        if (w != buffer_w_ || h != buffer_h_) {
            emscripten_set_canvas_element_size(kCanvas, w, h);
            buffer_w_ = w;
            buffer_h_ = h;
        }
        sc_canvas_origin(&origin_x_, &origin_y_);
        css_w_ = css_w;
        css_h_ = css_h;
        // The game takes the canvas's shape (4:3 to 21:9 fill it), in its pixels.
        Letterbox shown = Letterbox::fill(buffer_w_, buffer_h_);
        engine_.set_screen_size(shown.logical_width(), shown.logical_height());
        mapper_.set_view(Letterbox(int(std::lround(css_w)), int(std::lround(css_h)), engine_.screen_width(),
                                   engine_.screen_height()));
        bool portrait = css_h > css_w;
        if (portrait != portrait_) {
            portrait_ = portrait;
            if (portrait) mapper_.release_all(engine_.input());
            if (audio_) audio_->pause(portrait || hidden_);
            last_ms_ = 0;   // no game time passes while turned
        }
    }

    void draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (portrait_) {
            glViewport(0, 0, buffer_w_, buffer_h_);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        renderer_->draw(engine_, buffer_w_, buffer_h_, render_options_);
    }

    void open_sound() {
        if (audio_ || quit_) return;
        sc_page_mark("sound asked");
        audio_ = std::make_unique<AudioOutput>(asset_dir_, [this](const std::string& w) { warn_(w); });
        sc_page_mark("sound opened");
        audio_->pause(portrait_ || hidden_);
    }

    std::unique_ptr<Renderer> make_renderer(QuadBatch::Programs programs = QuadBatch::Programs::Now) {
        return std::make_unique<Renderer>(asset_dir_, [this](const std::string& w) { warn_(w); }, programs);
    }

    // Client coordinates (CSS pixels) to the canvas's own.
    float cx(double client_x) const { return float(client_x - origin_x_); }
    float cy(double client_y) const { return float(client_y - origin_y_); }

    void listen() {
        // Touches start on the canvas and are reported to it until they end,
        // wherever the finger goes; handling them keeps the page from
        // scrolling or zooming and the browser from making mouse events of them.
        emscripten_set_touchstart_callback(kCanvas, this, false, &WebWindow::on_touch);
        emscripten_set_touchmove_callback(kCanvas, this, false, &WebWindow::on_touch);
        emscripten_set_touchend_callback(kCanvas, this, false, &WebWindow::on_touch);
        emscripten_set_touchcancel_callback(kCanvas, this, false, &WebWindow::on_touch);
        // A mouse press starts on the canvas; its moves and release are
        // followed on the whole window, so a drag can leave the canvas.
        emscripten_set_mousedown_callback(kCanvas, this, false, &WebWindow::on_mouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebWindow::on_mouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebWindow::on_mouse);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebWindow::on_key);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebWindow::on_blur);
        emscripten_set_visibilitychange_callback(this, false, &WebWindow::on_visibility);
        emscripten_set_webglcontextlost_callback(kCanvas, this, false, &WebWindow::on_context_lost);
        emscripten_set_webglcontextrestored_callback(kCanvas, this, false, &WebWindow::on_context_restored);
    }

    static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto* w = static_cast<WebWindow*>(self);
        Input& in = w->engine_.input();
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            float x = w->cx(t.clientX), y = w->cy(t.clientY);
            switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: w->mapper_.finger_down(in, t.identifier, x, y); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: w->mapper_.finger_move(in, t.identifier, x, y); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: w->mapper_.finger_up(in, t.identifier, x, y); break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL: w->mapper_.finger_up(in, t.identifier, x, y, true); break;
            default: break;
            }
        }
        return EM_TRUE;
    }

    static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto* w = static_cast<WebWindow*>(self);
        Input& in = w->engine_.input();
        float x = w->cx(e->clientX), y = w->cy(e->clientY);
        switch (type) {
        // Any button presses; the press lasts until the last one is up.
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            w->mouse_buttons_ |= 1u << (e->button & 31);
            w->mapper_.mouse_down(in, x, y, e->button);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (w->mouse_buttons_) w->mapper_.mouse_move(in, x, y);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!(w->mouse_buttons_ & (1u << (e->button & 31)))) return EM_FALSE;
            w->mouse_buttons_ &= ~(1u << (e->button & 31));
            w->mapper_.mouse_up(in, x, y, e->button);
            return EM_TRUE;
        default: return EM_FALSE;
        }
    }

    static EM_BOOL on_key(int, const EmscriptenKeyboardEvent* e, void* self) {
        auto* w = static_cast<WebWindow*>(self);
        if (std::string(e->key) == "Escape" || std::string(e->key) == "GoBack") {
            w->engine_.input().back_released = true;
            return EM_TRUE;
        }
        return EM_FALSE;
    }

    static EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* self) {
        auto* w = static_cast<WebWindow*>(self);
        w->mouse_buttons_ = 0;
        w->mapper_.release_all(w->engine_.input());
        return EM_FALSE;
    }

    static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto* w = static_cast<WebWindow*>(self);
        w->hidden_ = e->hidden != 0;
        if (w->audio_) w->audio_->pause(w->hidden_ || w->portrait_);
        if (w->hidden_) {
            w->mouse_buttons_ = 0;
            w->mapper_.release_all(w->engine_.input());
        }
        w->last_ms_ = 0;   // no game time passes while hidden
        return EM_FALSE;
    }

    // Handled (EM_TRUE), so that the browser may give the context back.
    // What the renderer held is gone with the context: it goes now, while
    // its deletions are no-ops, and the pointer lets go.
    static EM_BOOL on_context_lost(int, const void*, void* self) {
        auto* w = static_cast<WebWindow*>(self);
        w->renderer_.reset();
        w->mouse_buttons_ = 0;
        w->mapper_.release_all(w->engine_.input());
        if (w->audio_) w->audio_->pause(true);
        w->last_ms_ = 0;
        sc_page_event("context-lost", 0);
        return EM_TRUE;
    }

    static EM_BOOL on_context_restored(int, const void*, void* self) {
        auto* w = static_cast<WebWindow*>(self);
        w->renderer_ = w->make_renderer();
        if (!w->renderer_->ok()) {
            console_warn("the renderer cannot start again: " + w->renderer_->error());
            w->renderer_.reset();
            sc_page_event("no-renderer", 0);
            return EM_TRUE;
        }
        if (w->audio_) w->audio_->pause(w->hidden_ || w->portrait_);
        w->last_ms_ = 0;
        sc_page_event("context-restored", 0);
        return EM_TRUE;
    }

    Engine& engine_;
    Warner warn_;
    std::string asset_dir_;
    std::unique_ptr<Renderer> renderer_;   // none while the context is lost
    std::unique_ptr<AudioOutput> audio_;   // from the second frame on
    SettingsPersistence storage_;
    RenderOptions render_options_;
    PointerMapper mapper_;
    FrameStats stats_;
    double last_ms_ = 0;
    double origin_x_ = 0, origin_y_ = 0;
    double css_w_ = 0, css_h_ = 0;
    int buffer_w_ = 0, buffer_h_ = 0;
    bool portrait_ = false;
    bool hidden_ = false;
    unsigned mouse_buttons_ = 0;   // buttons pressed on the canvas and not yet up
    bool first_frame_ = false;
    bool scene_changed_ = false;           // a scene loaded since the first frame, its images not yet
    std::vector<std::string> preload_;     // a new scene's images in view, loading before it is drawn
    size_t preload_next_ = 0;
    bool quit_ = false;
    bool undrawn_ = false;    // test clock: frames have run since the last draw
    double drawn_ms_ = 0;     // test clock: when the last draw was
    const bool test_clock_ = sc_page_test_clock() != 0;
};

WebWindow* g_window = nullptr;   // the one page's game, for the page's queries
bool g_parallel_compile = false; // the context has KHR_parallel_shader_compile: a program's build can be polled

void frame_callback(void* self) { static_cast<WebWindow*>(self)->frame(emscripten_get_now()); }

std::string json_escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out;
}

std::string reply;   // the last answer to the page; valid until the next query

// The start after main, in tasks of about kStartSliceMs each: the renderer
// (its shader programs asked for, not waited for) and the first frame's
// images, then the programs checked and the frame loop. Between these tasks
// the start waits, without holding the page, until the browser's GPU side
// has done what the one before the last asked of it (a fence; before the
// programs are checked, what the last one asked): on a busy or software GPU
// a call that waits for it (an upload when the transfer memory is full, a
// program's status, the first frame's framebuffer check) would otherwise
// hold the page's main thread until it has, while one task ahead of it the
// images decode as it works.
struct Start {
    Engine& engine;
    WindowOptions options;
    std::vector<std::string> images;   // the first frame's, to load before it
    size_t next = 0;
    double task_began = 0;             // when the start's current task began
    GLsync fence = nullptr;            // what the GPU side has yet to finish, waited for
    bool programs = false;             // and the shader programs, waited for too
    GLsync ahead = nullptr;            // and what the last task asked of it, not yet
    double fence_set = 0;
    void (*then)(void*) = nullptr;     // the start's next task, once it has
};

// Calls then(start) in a task of its own once the GPU side has done the work
// asked for before the last task (`all`: up to now), or after kGpuWaitMaxMs,
// whichever comes first.
void after_gpu(Start* start, void (*then)(void*), bool all);

void gpu_poll(void* arg) {
    auto* start = static_cast<Start*>(arg);
    GLint status = GL_SIGNALED;
    if (start->fence) glGetSynciv(start->fence, GL_SYNC_STATUS, 1, nullptr, &status);
    // A browser may link a program only when asked whether it has: done
    // with the rest of the work is not done with them.
    bool done = status == GL_SIGNALED && (!start->programs || !g_parallel_compile || g_window->programs_built());
    if (!done && emscripten_get_now() - start->fence_set < kGpuWaitMaxMs) {
        emscripten_async_call(&gpu_poll, start, kGpuPollMs);
        return;
    }
    if (start->fence) glDeleteSync(start->fence);
    start->fence = nullptr;
    start->task_began = emscripten_get_now();
    start->then(start);
}

void after_gpu(Start* start, void (*then)(void*), bool all) {
    start->then = then;
    GLsync now = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    start->programs = all;
    if (all) {
        if (start->ahead) glDeleteSync(start->ahead);
        start->ahead = nullptr;
        start->fence = now;
    } else {
        start->fence = start->ahead;
        start->ahead = now;
    }
    start->fence_set = emscripten_get_now();
    if (start->fence) emscripten_async_call(&gpu_poll, start, kGpuPollMs);
    else next_task(&gpu_poll, start);
}

void start_frames(void* arg) {
    sc_page_mark("images loaded");
    // The shader programs were asked for with the renderer: checked now,
    // before the first frame, one a task (a browser may build one only
    // when asked whether it has).
    if (g_window->unchecked_programs() > 0) {
        if (!g_window->check_next_program()) {
            console_warn("the renderer cannot start: " + g_window->error());
            sc_page_event("no-renderer", 0);
            delete static_cast<Start*>(arg);
            return;
        }
        next_task(&start_frames, arg);
        return;
    }
    delete static_cast<Start*>(arg);
    sc_page_mark("programs checked");
    sc_page_event("started", 0);
    // The browser calls the frame on each animation frame (which under the
    // test clock leaves the frames to the page).
    emscripten_set_main_loop_arg(&frame_callback, g_window, 0, EM_FALSE);
}

void start_images(void* arg) {
    auto* start = static_cast<Start*>(arg);
    const double until = start->task_began + kStartSliceMs;
    while (start->next < start->images.size() && emscripten_get_now() < until)
        g_window->preload(start->images[start->next++]);
    const bool more = start->next < start->images.size();
    after_gpu(start, more ? &start_images : &start_frames, !more);
}

void start_renderer(void* arg) {
    auto* start = static_cast<Start*>(arg);
    start->task_began = emscripten_get_now();
    sc_page_mark("main done");
    // The page's game lives as long as the page.
    g_window = new WebWindow(start->engine, start->options);
    if (!g_window->ok()) {
        console_warn("the renderer cannot start: " + g_window->error());
        sc_page_event("no-renderer", 0);
        delete start;
        return;
    }
    start->images = g_window->first_images();
    sc_page_mark("renderer made");
    start_images(start);
}

}  // namespace

int run_window(Engine& engine, const WindowOptions& options) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // The renderer draws with OpenGL ES 3.0 alone: enabling every extension
    // the browser offers is a long call at start for nothing (the one the
    // start uses is enabled below).
    attrs.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (gl <= 0 || emscripten_webgl_make_context_current(gl) != EMSCRIPTEN_RESULT_SUCCESS) {
        console_warn("this browser has no WebGL2 (OpenGL ES 3.0): the game cannot be drawn");
        sc_page_event("no-webgl2", 0);
        return 1;
    }
    // The one extension the start uses: it polls the shader programs' build
    // rather than waiting for it.
    g_parallel_compile = emscripten_webgl_enable_extension(gl, "KHR_parallel_shader_compile");
    // The rest of the start comes in tasks of its own (start_renderer), so
    // that the page can paint and take input between them; main's frame,
    // which holds the game, stays as the runtime lives on.
    next_task(&start_renderer, new Start{engine, options, {}, 0, 0});
    emscripten_exit_with_live_runtime();
}

std::unique_ptr<SteppedWindow> open_stepped_window(Engine&, const WindowOptions&, std::string* error) {
    if (error) *error = "the browser build steps its own frames: play a script by touch (tests/web)";
    return nullptr;
}

std::unique_ptr<FrameCapture> make_frame_capture(const WindowOptions&, std::string* error) {
    if (error) *error = "the browser build draws only into its page";
    return nullptr;
}

}  // namespace sc

// --- Queries for the page (tests and measurements), from JavaScript ---

extern "C" {

// {"found":true,"active":true,"x":..,"y":..,"wx":..,"wy":..,"wz":..,"alpha":..,"collider":..}
// with x, y the object's place on the page in CSS pixels of the client
// area, wx, wy, wz its world position, alpha its sprite's alpha as stored
// and collider whether its collider is on (both null where it has none);
// {"found":false} when none.
EMSCRIPTEN_KEEPALIVE const char* sc_web_locate(const char* name) {
    using namespace sc;
    reply = "{\"found\":false}";
    if (!g_window || !name) return reply.c_str();
    GameObject* o = g_window->engine().find(name);
    if (!o) return reply.c_str();
    Vec3 p = o->position();
    Vec2 page = g_window->to_page(p);
    char alpha[32] = "null";
    if (const Sprite* s = o->get<Sprite>()) std::snprintf(alpha, sizeof alpha, "%.4f", double(s->color.a));
    const Collider* c = o->get<Collider>();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"found\":true,\"active\":%s,\"x\":%.2f,\"y\":%.2f,\"wx\":%.4f,\"wy\":%.4f,\"wz\":%.4f,"
                  "\"alpha\":%s,\"collider\":%s}",
                  o->active_in_hierarchy() ? "true" : "false", double(page.x), double(page.y), double(p.x),
                  double(p.y), double(p.z), alpha, c ? (c->enabled ? "true" : "false") : "null");
    reply = buf;
    return reply.c_str();
}

// Where an automation TARGET shows on the page: an object name, "tag:TAG"
// (the first active object with the tag) or "X Y" in world units, as the
// headless driver reads them; {"found":true,"x":..,"y":..} in CSS pixels of
// the client area, {"found":false} when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* sc_web_locate_target(const char* target) {
    using namespace sc;
    reply = "{\"found\":false}";
    if (!g_window || !target) return reply.c_str();
    const std::string t = target;
    Engine& e = g_window->engine();
    Vec3 world{};
    float x = 0, y = 0;
    char tail = 0;
    if (std::sscanf(t.c_str(), "%f %f %c", &x, &y, &tail) == 2) {
        world = {x, y, 0};
    } else {
        const GameObject* o = t.rfind("tag:", 0) == 0 ? e.find_with_tag(t.substr(4)) : e.find(t);
        if (!o) return reply.c_str();
        world = o->position();
    }
    Vec2 page = g_window->to_page(world);
    char buf[128];
    std::snprintf(buf, sizeof buf, "{\"found\":true,\"x\":%.2f,\"y\":%.2f}", double(page.x), double(page.y));
    reply = buf;
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sc_web_scene() {
    using namespace sc;
    reply = g_window ? g_window->engine().scene_name() : std::string();
    return reply.c_str();
}

// Frame timings since the last reset, as JSON; `reset` starts a new count.
EMSCRIPTEN_KEEPALIVE const char* sc_web_frame_stats(int reset) {
    using namespace sc;
    if (!g_window) return "{}";
    FrameStats& s = g_window->stats();
    char buf[256];
    double n = s.frames > 0 ? s.frames : 1;
    std::snprintf(buf, sizeof buf,
                  "{\"scene\":\"%s\",\"frames\":%d,\"work_mean_ms\":%.3f,\"work_max_ms\":%.3f,"
                  "\"interval_mean_ms\":%.3f,\"interval_max_ms\":%.3f}",
                  json_escape(g_window->engine().scene_name()).c_str(), s.frames, s.work_sum / n, s.work_max,
                  s.interval_sum / n, s.interval_max);
    reply = buf;
    if (reset) s = FrameStats{};
    return reply.c_str();
}

// The grown-ups' gate as the page sees it, for tests: {"mode":"closed"}, or
// {"mode":"gate"|"sound","question":"...","answer":[d,d,d],"boxes":{"NAME":[x,y],...}}
// with each named part's centre on the page in CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* sc_web_gate() {
    using namespace sc;
    reply = "{\"mode\":\"closed\"}";
    if (!g_window) return reply.c_str();
    Engine& e = g_window->engine();
    const Overlay* gate = e.overlay_up();
    const Overlay::Asks asks = gate ? gate->asks() : Overlay::Asks{};
    if (asks.mode.empty()) return reply.c_str();
    std::string r = std::string("{\"mode\":\"") + asks.mode +
                    "\",\"question\":\"" + json_escape(asks.question) + "\",\"answer\":[";
    for (size_t i = 0; i < asks.answer.size(); ++i) r += (i ? "," : "") + std::to_string(asks.answer[i]);
    r += "],\"boxes\":{";
    bool first = true;
    for (const OverlayBox& b : gate->boxes(e.screen_width(), e.screen_height())) {
        if (b.name.empty()) continue;
        Vec2 p = g_window->screen_to_page(b.centre());
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s\"%s\":[%.2f,%.2f]", first ? "" : ",", json_escape(b.name).c_str(),
                      double(p.x), double(p.y));
        r += buf;
        first = false;
    }
    reply = r + "}}";
    return reply.c_str();
}

// Under the test clock: one granted frame of 1/60 s, drawn when `draw`.
// 1 when it ran, 0 when there is no game to step (not started, not under
// the test clock, or ended).
EMSCRIPTEN_KEEPALIVE int sc_web_step(int draw) {
    return sc::g_window && sc::g_window->granted_frame(draw != 0) ? 1 : 0;
}

// Draws the game as it stands (the test clock draws only when asked).
EMSCRIPTEN_KEEPALIVE void sc_web_draw() {
    if (sc::g_window) sc::g_window->draw_now();
}

// The phone's back button (pre.js): the game's back key, as Escape is.
EMSCRIPTEN_KEEPALIVE void sc_web_back() {
    if (sc::g_window) sc::g_window->engine().input().back_released = true;
}

// The settings store, as the automation driver's get and set commands reach it.
EMSCRIPTEN_KEEPALIVE int sc_web_get_setting(const char* key) {
    return sc::g_window && key ? sc::g_window->engine().settings().get(key) : 0;
}

EMSCRIPTEN_KEEPALIVE void sc_web_set_setting(const char* key, int value) {
    if (sc::g_window && key) sc::g_window->engine().settings().set(key, value);
}

}  // extern "C"

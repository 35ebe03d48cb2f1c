// The desktop backend: an SDL2 window with a GL ES 3.0 context, the shared
// renderer and sound, and the window's input fed into the engine.

#include "platform/window/window.hpp"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <memory>
#include <set>

#include "platform/engine.hpp"
#include "platform/window/audio_output.hpp"
#include "platform/window/gl_context.hpp"
#include "platform/window/pointer_mapper.hpp"
#include "platform/window/renderer.hpp"
#include "platform/window/store_link.hpp"

namespace sc {

namespace {

constexpr double kFramePeriod = 1.0 / 60;   // the cap, for drivers that do not pace
constexpr float kMaxFrameTime = 1.0f / 3;   // a longer stall counts as this much game time

struct Warner {
    std::set<std::string> seen;
    void operator()(const std::string& w) {
        if (seen.insert(w).second) std::cerr << "sitecrew: " << w << "\n";
    }
};

std::string shot_name() {
    std::time_t now = std::time(nullptr);
    char stamp[32] = "shot";
    if (std::tm* t = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", t);
    return std::string("sitecrew-") + stamp + ".png";
}

class DesktopWindow {
public:
    DesktopWindow(Engine& engine, const WindowOptions& options, std::unique_ptr<GlContext> context)
        : engine_(engine), options_(options), context_(std::move(context)),
          renderer_(options.asset_dir, [this](const std::string& w) { warn_(w); }),
          audio_(options.asset_dir, [this](const std::string& w) { warn_(w); }) {
        render_options_.show_ad_slots = options.show_ad_slots;
        if (auto* links = dynamic_cast<RecordingLinkOpener*>(engine.ads().links)) {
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
        audio_.stop_all();
    }

    bool ok() const { return renderer_.ok(); }
    const std::string& error() const { return renderer_.error(); }

    int run() {
        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        while (!engine_.quit_requested()) {
            Uint64 frame_start = SDL_GetPerformanceCounter();
            mapper_.begin_frame(engine_.input());
            if (!pump_events()) break;
            if (hidden_) {
                last = SDL_GetPerformanceCounter();
                continue;
            }
            Uint64 now = SDL_GetPerformanceCounter();
            float dt = std::min(float(double(now - last) / freq), kMaxFrameTime);
            last = now;
            engine_.step(dt);
            audio_.update(engine_);
            draw();
            double spent = double(SDL_GetPerformanceCounter() - frame_start) / freq;
            if (spent < kFramePeriod - 0.001) SDL_Delay(Uint32((kFramePeriod - spent) * 1000));
        }
        return 0;
    }

private:
    // False when the window closes.
    bool pump_events() {
        SDL_Event e;
        // While hidden, sleep until something happens rather than spin.
        bool got = hidden_ ? SDL_WaitEventTimeout(&e, 250) != 0 : SDL_PollEvent(&e) != 0;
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
        point_scale_x_ = ww > 0 ? float(dw) / float(ww) : 1.0f;
        point_scale_y_ = wh > 0 ? float(dh) / float(wh) : 1.0f;
        mapper_.set_view(Letterbox(dw, dh, engine_.screen_width(), engine_.screen_height()));
    }

    void set_hidden(bool hidden) {
        if (hidden == hidden_) return;
        hidden_ = hidden;
        audio_.pause(hidden);
        if (hidden) mapper_.release_all(engine_.input());
    }

    bool handle(const SDL_Event& e) {
        Input& in = engine_.input();
        switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: return false;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED: set_hidden(true); break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_EXPOSED: set_hidden(false); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: mapper_.release_all(in); break;
            default: break;
            }
            update_view();
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) toggle_fullscreen();
            if (e.key.keysym.sym == SDLK_F12) shot_requested_ = true;
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.back_released = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID) mapper_.mouse_down(in, px(e.button.x), py(e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) mapper_.mouse_up(in, px(e.button.x), py(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) mapper_.mouse_move(in, px(e.motion.x), py(e.motion.y));
            break;
        case SDL_FINGERDOWN:
            mapper_.finger_down(in, e.tfinger.fingerId, e.tfinger.x * float(drawable_w_), e.tfinger.y * float(drawable_h_));
            break;
        case SDL_FINGERMOTION:
            mapper_.finger_move(in, e.tfinger.fingerId, e.tfinger.x * float(drawable_w_), e.tfinger.y * float(drawable_h_));
            break;
        case SDL_FINGERUP:
            mapper_.finger_up(in, e.tfinger.fingerId, e.tfinger.x * float(drawable_w_), e.tfinger.y * float(drawable_h_));
            break;
        default: break;
        }
        return true;
    }

    float px(int x) const { return float(x) * point_scale_x_; }
    float py(int y) const { return float(y) * point_scale_y_; }

    void toggle_fullscreen() {
        SDL_Window* w = context_->window();
        bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        update_view();
    }

    void draw() {
        update_view();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_.draw(engine_, drawable_w_, drawable_h_, render_options_);
        if (shot_requested_) {
            // Read back before presenting: the back buffer is undefined after a swap.
            shot_requested_ = false;
            std::string path = shot_name(), error;
            if (renderer_.read_view().save_png(path, &error)) std::cerr << "sitecrew: saved " << path << "\n";
            else warn_("cannot save a screenshot: " + error);
        }
        context_->swap();
    }

    Engine& engine_;
    WindowOptions options_;
    std::unique_ptr<GlContext> context_;
    Warner warn_;
    Renderer renderer_;
    AudioOutput audio_;
    RenderOptions render_options_;
    PointerMapper mapper_;
    RecordingLinkOpener* links_ = nullptr;
    int drawable_w_ = 1, drawable_h_ = 1;
    float point_scale_x_ = 1, point_scale_y_ = 1;
    bool hidden_ = false;
    bool shot_requested_ = false;
};

}  // namespace

int run_window(Engine& engine, const WindowOptions& options) {
    GlContextOptions go;
    go.width = options.width;
    go.height = options.height;
    go.fullscreen = options.fullscreen;
    std::string error;
    auto context = GlContext::create(go, &error);
    if (!context) {
        std::cerr << "sitecrew: cannot open a window here (" << error
                  << "); run the game headless instead: sitecrew --headless --script FILE\n";
        return 1;
    }
    SDL_SetWindowMinimumSize(context->window(), 320, 180);
    DesktopWindow window(engine, options, std::move(context));
    if (!window.ok()) {
        std::cerr << "sitecrew: the renderer cannot start: " << window.error() << "\n";
        return 1;
    }
    return window.run();
}

}  // namespace sc

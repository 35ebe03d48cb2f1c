// A window session on the demo scene, from hand-made SDL events through the
// window's input mapping into the game and the recorder (as --record runs
// it), then its recording replayed headless: the same taps, the same state.
// Several events land in one frame, as they do on a slow frame or from a
// quick finger.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "app/game.hpp"
#include "app/input_recorder.hpp"
#include "platform/window/window_input.hpp"
#include "support/replay.hpp"

namespace sc {
namespace {

constexpr float kStep = 1.0f / 60;

int count(Game& g, const std::string& line) {
    int n = 0;
    for (auto& l : g.engine.log().lines()) n += l == line;
    return n;
}

class RecordedSession : public ::testing::Test {
protected:
    RecordedSession() {
        EXPECT_TRUE(live.engine.load_scene_now("demo"));
        win.set_view(Letterbox::fill(1920, 1080), 1920, 1080, 1, 1);
        rec.begin(live.engine, "demo", 1);
    }
    // Window pixels (origin top left) of a world point.
    SDL_Point at(float x, float y) {
        Vec3 s = live.engine.world_to_screen({x, y, 0});
        return {int(s.x), 1080 - int(s.y)};
    }
    SDL_Event mouse(Uint32 type, SDL_Point p) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = p.x;
            e.motion.y = p.y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        return e;
    }
    SDL_Event finger(Uint32 type, SDL_Point p, SDL_FingerID id) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = float(p.x) / 1920;
        e.tfinger.y = float(p.y) / 1080;
        return e;
    }
    SDL_Event back() {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_KEYUP;
        e.key.keysym.sym = SDLK_ESCAPE;
        return e;
    }
    // One frame of the window: its events, the recorder, the game's step.
    void frame(const std::vector<SDL_Event>& events = {}) {
        Input& in = live.engine.input();
        win.begin_frame(in);
        for (const SDL_Event& e : events) win.handle(e, in);
        rec.frame(live.engine);
        live.engine.step(kStep);
    }
    void idle(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    Game live{GameOptions{}};
    WindowInput win;
    std::ostringstream script;
    InputRecorder rec{script, kStep};
};

TEST_F(RecordedSession, EventsInOneFrameAreHandledAndRecordedInTheirOrder) {
    SDL_Point button = at(0, -3.5f), away = at(0, 3), box = at(-5, 0), zone = at(4, 0);
    idle(3);
    // Quick double taps on the button, by mouse and by finger: each release
    // comes in the frame of the next press.
    for (int k = 0; k < 4; ++k) {
        bool touch = k % 2 == 1;
        auto down = [&](SDL_FingerID id) {
            return touch ? finger(SDL_FINGERDOWN, button, id) : mouse(SDL_MOUSEBUTTONDOWN, button);
        };
        auto up = [&](SDL_FingerID id) {
            return touch ? finger(SDL_FINGERUP, button, id) : mouse(SDL_MOUSEBUTTONUP, button);
        };
        frame({down(1)});
        idle(5);
        frame({up(1), down(2)});
        idle(5);
        frame({up(2)});
        idle(30);
    }
    // The second tap of each comes while the first's pressed sprite shows.
    EXPECT_EQ(count(live, "pressed 7"), 4);
    // A quick slide that presses the button and comes up off it while it
    // is still scaling up: no tap.
    frame({mouse(SDL_MOUSEBUTTONDOWN, button)});
    frame({mouse(SDL_MOUSEMOTION, away), mouse(SDL_MOUSEBUTTONUP, away)});
    idle(30);
    frame({finger(SDL_FINGERDOWN, button, 3)});
    frame({finger(SDL_FINGERMOTION, away, 3), finger(SDL_FINGERUP, away, 3)});
    idle(30);
    EXPECT_EQ(count(live, "pressed 7"), 4);
    // The box dragged part way and let go as the next press lands elsewhere,
    // which then slides on: the box stays where it was let go.
    for (bool touch : {false, true}) {
        float x = touch ? 0 : -2;
        SDL_Point mid = at(x, 0), later = at(-2, 3), end = at(2, 3);
        if (touch) {
            frame({finger(SDL_FINGERDOWN, box, 4)});
            frame({finger(SDL_FINGERMOTION, mid, 4)});
            frame({finger(SDL_FINGERUP, mid, 4), finger(SDL_FINGERDOWN, later, 5)});
            frame({finger(SDL_FINGERMOTION, end, 5)});
            frame({finger(SDL_FINGERUP, end, 5)});
        } else {
            frame({mouse(SDL_MOUSEBUTTONDOWN, box)});
            frame({mouse(SDL_MOUSEMOTION, mid)});
            frame({mouse(SDL_MOUSEBUTTONUP, mid), mouse(SDL_MOUSEBUTTONDOWN, later)});
            frame({mouse(SDL_MOUSEMOTION, end)});
            frame({mouse(SDL_MOUSEBUTTONUP, end)});
        }
        idle(60);
        EXPECT_NEAR(live.engine.find("box")->position().x, x, 0.05f) << (touch ? "finger" : "mouse");
        box = mid;
    }
    // The box dragged onto the zone in one slow frame, let go, and pressed
    // again in the same frame; then the back key with a press.
    frame({mouse(SDL_MOUSEBUTTONDOWN, box), mouse(SDL_MOUSEMOTION, zone), mouse(SDL_MOUSEBUTTONUP, zone),
           mouse(SDL_MOUSEBUTTONDOWN, zone)});
    idle(4);
    frame({mouse(SDL_MOUSEBUTTONUP, zone), back()});
    idle(20);
    rec.finish();
    EXPECT_EQ(count(live, "enter box"), 1);
    EXPECT_EQ(count(live, "back"), 1);

    test::expect_replays(live, "demo", script.str(), kStep);
}

}  // namespace
}  // namespace sc

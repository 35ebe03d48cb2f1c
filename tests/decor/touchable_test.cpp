// Things in the picture that answer a tap: which taps they take, how they
// answer and that they leave the story alone, on fixtures and in every scene.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/behaviour_registry.hpp"
#include "decor/touchable.hpp"
#include "platform/engine/ui_sounds.hpp"
#include "platform/engine/view.hpp"
#include "support/engine_fixture.hpp"
#include "support/scene_run.hpp"

namespace sc {
namespace {

// A press and release at a world point, a frame each.
void tap(Engine& engine, Vec3 world) {
    Vec3 s = engine.world_to_screen(world);
    engine.input().press({s.x, s.y});
    engine.step(test::kFrame);
    engine.input().release();
    engine.step(test::kFrame);
}

// The sounds asked for since request number `after`.
std::vector<std::string> sounds_after(const Engine& engine, uint64_t after) {
    std::vector<std::string> out;
    for (const UiSounds::Request& r : engine.ui_sounds().recent())
        if (r.number > after) out.push_back(r.clip);
    return out;
}

class TouchableTest : public test::EngineTest {
protected:
    void load(const std::string& objects) {
        ASSERT_TRUE(load_fixture("toys", R"({"objects": [{"name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}}, )" +
                                             objects + "]}"))
            << engine.last_load_error();
        frames(1);
    }
    std::vector<std::string> tap_at(Vec3 at) {
        uint64_t before = engine.ui_sounds().last_number();
        tap(engine, at);
        return sounds_after(engine, before);
    }
    GameObject& obj(const char* name) { return *engine.find(name); }
};

constexpr const char* kCloud =
    R"({"name": "cloud", "position": [-4, 3, 0], "sprite": {"size": [2, 1], "order": -20}},
       {"name": "toys", "behaviours": [{"class": "Touchable", "of": "cloud", "move": "MOVE", "tapSound": "toy_puff"}]})";

std::string cloud_with(const std::string& move) {
    std::string s = kCloud;
    s.replace(s.find("MOVE"), 4, move);
    return s;
}

TEST_F(TouchableTest, EachMoveChangesOnlyItsAngleOrScaleAndPutsThemBackExactly) {
    struct Case {
        const char* move;
        bool turns, scales;
    };
    for (Case c : {Case{"wiggle", true, false}, Case{"bounce", false, true}, Case{"squash", false, true}}) {
        load(cloud_with(c.move));
        GameObject& cloud = obj("cloud");
        cloud.set_local_scale({1.5f, 1.5f, 1});
        EXPECT_EQ(tap_at({-4, 3, 0}), std::vector<std::string>{"toy_puff"}) << c.move;
        frames(6);
        EXPECT_EQ(cloud.local_euler().z != 0, c.turns) << c.move;
        EXPECT_EQ(!(cloud.local_scale() == Vec3{1.5f, 1.5f, 1}), c.scales) << c.move;
        EXPECT_EQ(cloud.position(), (Vec3{-4, 3, 0})) << c.move;
        // A second tap during the answer starts it again from the same rest.
        tap_at({-4, 3, 0});
        seconds(1);
        EXPECT_EQ(cloud.local_euler(), (Vec3{0, 0, 0})) << c.move;
        EXPECT_EQ(cloud.local_scale(), (Vec3{1.5f, 1.5f, 1})) << c.move;
    }
}

TEST_F(TouchableTest, TakesOnlyTapsThatNothingElseTakesAndThatReachItsPicture) {
    load(cloud_with("wiggle") + R"(,
        {"name": "item", "position": [4, 3, 0], "sprite": {"size": [2, 2], "order": 5}, "collider": {"size": [2, 2, 0]}},
        {"name": "wall", "position": [0, 3, 0], "sprite": {"size": [1, 1], "order": 10}},
        {"name": "button", "position": [0, -3, 0], "ui_button": {"size": [2, 2]}},
        {"name": "far", "position": [4, 3, 0], "sprite": {"size": [2, 1], "order": -20}},
        {"name": "low", "position": [0, -3, 0], "sprite": {"size": [2, 1], "order": -20}},
        {"name": "near", "position": [-4, -3, 0], "sprite": {"size": [0.5, 0.5], "order": -20}},
        {"name": "more", "behaviours": [
            {"class": "Touchable", "of": "far", "tapSound": "toy_ding"},
            {"class": "Touchable", "of": "low", "tapSound": "toy_ding"},
            {"class": "Touchable", "of": "near", "tapSound": "toy_clank"},
            {"class": "Touchable", "of": "wall", "area": [6, 1], "tapSound": "toy_boing"}]})");
    // A story item's collider over a toy: the item has it ("not yet" here, as before).
    EXPECT_EQ(tap_at({4, 3, 0}), std::vector<std::string>{"not_yet"});
    // A UI button over a toy: the button has it.
    EXPECT_TRUE(tap_at({0, -3, 0}).empty());
    // A picture in front hides what is behind it: the wall answers, not the cloud.
    EXPECT_EQ(tap_at({0, 3, 0}), std::vector<std::string>{"toy_boing"});
    // Empty sky answers nothing; a small picture takes taps up to 1.2 units from its centre.
    EXPECT_TRUE(tap_at({3, -0.5f, 0}).empty());
    EXPECT_EQ(tap_at({-4 + 1.1f, -3 + 1.1f, 0}), std::vector<std::string>{"toy_clank"});
    EXPECT_TRUE(tap_at({-4 + 1.3f, -3, 0}).empty());
    // An inactive picture answers nothing.
    obj("cloud").set_active(false);
    EXPECT_TRUE(tap_at({-4, 3, 0}).empty());
}

TEST_F(TouchableTest, APopShowsItsOwnPictureBesideWhatItAnswersForAndLeavesThatAlone) {
    load(R"({"name": "truck", "position": [2, -1, 0], "sprite": {"size": [4, 2], "order": 8}},
            {"name": "horn", "position": [0, 0, -1], "sprite": {"size": [0.6, 0.6], "order": 170},
             "behaviours": [{"class": "Touchable", "of": "truck", "move": "pop", "offset": [1, 1, 0], "tapSound": "toy_horn"}]})");
    GameObject& truck = obj("truck");
    GameObject& horn = obj("horn");
    EXPECT_FALSE(horn.sprite().enabled);
    EXPECT_EQ(tap_at({1, -1, 0}), std::vector<std::string>{"toy_horn"});
    frames(4);
    EXPECT_TRUE(horn.sprite().enabled);
    float y0 = horn.position().y;
    EXPECT_NEAR(horn.position().x, 3, 1e-4f);
    EXPECT_GT(y0, 0 - 1e-4f);
    // It follows the truck as it drives, and rises.
    truck.set_position({5, -1, 0});
    frames(6);
    EXPECT_NEAR(horn.position().x, 6, 1e-4f);
    EXPECT_GT(horn.position().y, y0);
    seconds(1);
    EXPECT_FALSE(horn.sprite().enabled);
    EXPECT_EQ(truck.local_scale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(truck.local_euler(), (Vec3{0, 0, 0}));
    EXPECT_EQ(truck.sprite().color, kShown);
    // The truck leaves the scene in the middle of an answer: the answer goes with it.
    tap_at({1, -1, 0});
    frames(3);
    truck.destroy();
    frames(2);
    EXPECT_FALSE(horn.sprite().enabled);
    EXPECT_TRUE(tap_at({5, -1, 0}).empty());
}

TEST_F(TouchableTest, ASunKeepsItsPlaceInTheCameraView) {
    load(R"({"name": "sun", "position": [0, 0, 5], "sprite": {"size": [2, 2], "order": -19},
             "behaviours": [{"class": "Touchable", "move": "bounce", "tapSound": "toy_ding", "onCamera": [6, 3]}]})");
    GameObject& cam = *engine.find("cam");
    cam.set_position({10, -2, -10});
    frames(1);
    EXPECT_EQ(obj("sun").position(), (Vec3{16, 1, 5}));
    EXPECT_EQ(tap_at({16, 1, 0}), std::vector<std::string>{"toy_ding"});
}

TEST_F(TouchableTest, SceneDataErrorsNameTheField) {
    EXPECT_FALSE(load_fixture("bad", R"({"objects": [{"name": "x", "behaviours": [{"class": "Touchable", "move": "spin", "tapSound": "a"}]}]})"));
    EXPECT_NE(engine.last_load_error().find("spin"), std::string::npos) << engine.last_load_error();
    EXPECT_FALSE(load_fixture("bad", R"({"objects": [{"name": "x", "behaviours": [{"class": "Touchable"}]}]})"));
    EXPECT_NE(engine.last_load_error().find("tapSound"), std::string::npos) << engine.last_load_error();
}

// ---------------------------------------------------------------- every scene

bool in_design_view(const Engine& engine, Vec3 p) {
    const GameObject* cam = engine.main_camera();
    Vec3 c = cam->position();
    ViewExtent e = design_extent(cam->get<Camera>()->ortho_size);
    return std::abs(p.x - c.x) < e.half_w && std::abs(p.y - c.y) < e.half_h;
}

// A point in view where a tap reaches the toy, if any: tried on a grid of
// `n` x `n` over its picture.
bool reachable_point(const Engine& engine, Touchable& t, Vec3& out, int n = 8) {
    Bounds b = t.hit_area();
    if (b.empty) return false;
    for (int i = 1; i < n; ++i)
        for (int j = 1; j < n; ++j) {
            Vec3 p{b.min.x + (b.max.x - b.min.x) * float(i) / float(n), b.min.y + (b.max.y - b.min.y) * float(j) / float(n), 0};
            if (in_design_view(engine, p) && Touchable::reached(engine, {p.x, p.y}) == &t) {
                out = p;
                return true;
            }
        }
    return false;
}

std::vector<Touchable*> toys_of(const Engine& engine) {
    std::vector<Touchable*> toys;
    for (const auto& o : engine.objects())
        for (const auto& b : o->behaviours())
            if (auto* t = dynamic_cast<Touchable*>(b.get())) toys.push_back(t);
    return toys;
}

// What a toy's answer has changed a few frames in.
struct Pose {
    Vec3 scale, euler, position;
    bool shown;
    bool operator==(const Pose&) const = default;
};
Pose pose_of(const GameObject& o) {
    const Sprite* s = o.get<Sprite>();
    return {o.local_scale(), o.local_euler(), o.position(), s && s->enabled};
}

// Each scene brought to a moment where its story is busy on its own (a
// pour, a layer filling, the crane at work, the water rising) and the child
// can only watch.
struct Moment {
    const char* scene;
    std::vector<std::string> commands;
    int least;   // toys that must answer then
};
const std::vector<Moment>& moments() {
    static const std::vector<Moment> m = {
        {"mainmenu", {"wait 1"}, 4},
        {"scene1", {"wait 0.5"}, 1},
        {"scene2", {"drag cement tag:tag2", "wait 1"}, 3},
        {"scene3", {"wait-log \"camera count:0\" 1", "tap handle", "wait 0.8", "drag inst layer1", "wait 1"}, 1},
        {"scene4", {"wait-log \"camera count:0\" 1", "tap handle", "wait 0.8", "drag inst layer1", "wait 0.5"}, 1},
        {"scene5", {"wait 0.2", "tap paint3", "tap cont", "wait 0.3"}, 1},
        {"scene6", {"wait 3.2", "drag item1 item1a", "wait 1"}, 1},
        {"scene7", {"wait 1.7", "press crain_btn", "wait 1.53", "release", "tap btn1", "wait 1"}, 2},
        {"scene8", {"set building_color 4", "wait 1.3", "drag item1 item1a", "wait 0.3"}, 1},
        {"scene9", {"wait 0.3", "drag item3 basket", "drag item1 basket", "drag item4 basket", "drag item2 basket",
                    "wait-log objssss 1", "wait 0.5"}, 1},
        {"scene10", {"set building_color 3", "wait 0.2", "tap motor", "wait 1"}, 2},
        {"scene11", {"wait 1"}, 3},
    };
    return m;
}

TEST(TouchableScenes, EveryToyInViewAnswersATapWhileTheStoryWaitsAndTheStoryStaysTheSame) {
    for (const Moment& m : moments()) {
        SCOPED_TRACE(m.scene);
        const int per_tap = 50;  // frames: the tap's two and the rest of the answer
        std::vector<std::string> story;
        int answered = 0;
        {
            test::SceneRun run(m.scene);
            run.run(m.commands);
            Engine& engine = *run.engine;
            for (Touchable* t : toys_of(engine)) {
                Vec3 p;
                if (!reachable_point(engine, *t, p)) continue;
                Pose rest = pose_of(t->moved());
                uint64_t before = engine.ui_sounds().last_number();
                tap(engine, p);
                run.frames(4);
                EXPECT_EQ(sounds_after(engine, before), std::vector<std::string>{t->sound()}) << t->moved().name();
                EXPECT_FALSE(pose_of(t->moved()) == rest) << t->moved().name() << " did not move";
                run.frames(per_tap - 6);
                EXPECT_FALSE(t->answering()) << t->moved().name();
                ++answered;
            }
            story = run.log.lines();
        }
        EXPECT_GE(answered, m.least);
        // The same commands and frames without a tap: the same story.
        test::SceneRun quiet(m.scene);
        quiet.run(m.commands);
        quiet.frames(answered * per_tap);
        EXPECT_EQ(quiet.log.lines(), story);
    }
}

// Whether anything of the story takes a press now: an item, a button.
bool story_offers(const Engine& engine) {
    for (const auto& o : engine.objects())
        if (!o->destroying() && o->active_in_hierarchy() && takes_press(*o)) {
            const Collider* c = o->get<Collider>();
            if (!c || c->enabled) return true;
        }
    return false;
}

// By hand (figures in docs/measurements.md): the share of each playthrough's waiting
// time (nothing of the story to press) during which something in view
// answers a tap. TOYS_DATA=DIR measures other scene data (the old one).
TEST(TouchableScenes, DISABLED_ShareOfWaitingWithSomethingToTouch) {
    const char* data = std::getenv("TOYS_DATA");
    const char* scenes[] = {"scene2", "scene3", "scene4", "scene5", "scene6", "scene7", "scene8", "scene9", "scene10", "scene11"};
    for (const char* scene : scenes) {
        test::SceneRun run(scene, data ? data : SC_TEST_DIR "/../data");
        long waiting = 0, answered = 0, frame = 0;
        run.driver->on_frame = [&](Engine& e) {
            if (++frame % 6 || e.scene_name() != scene || story_offers(e)) return;
            ++waiting;
            Vec3 p;
            bool any = false;
            for (Touchable* t : toys_of(e))
                if (reachable_point(e, *t, p, 4)) {
                    any = true;
                    break;
                }
            answered += any;
            if (!any && std::getenv("TOYS_GAPS")) std::printf("  %s: nothing at %.2f s\n", scene, e.time().time);
        };
        // The end screen's own playthrough asks the grown-ups' gate, which this engine has not.
        std::string name = std::string(scene) + (std::string(scene) == "scene11" ? "_replay.sc" : "_playthrough.sc");
        std::ifstream script(std::string(SC_TEST_DIR "/scripts/") + name);
        EXPECT_EQ(run.driver->run(script), 0) << run.err.str();
        std::printf("%-8s waiting %6.1f s, something to touch %6.1f s: %5.1f %%\n", scene, waiting * 6 * test::kFrame,
                    answered * 6 * test::kFrame, waiting ? 100.0 * double(answered) / double(waiting) : 0.0);
    }
}

}  // namespace
}  // namespace sc

// Scene 2 on its real scene data, driven through the automation driver:
// the cases a playthrough does not reach (refused drops, items offered too
// early, taps that must not count) and the fade's timing.

#include <gtest/gtest.h>

#include <fstream>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "scenes/job1/scene2.hpp"
#include "scenes/job1/scene2_items.hpp"
#include "scenes/job1/scene2_zones.hpp"
#include "support/scene_test.hpp"

namespace sc {
namespace {

constexpr float kPour = 5.2f;       // one ingredient from its drop to the next one's offer
constexpr float kSandPour = 3.5f;

class Scene2Test : public test::SceneTest {
protected:
    Scene2Test() : SceneTest("scene2") {}

    template <class T> bool has(const std::string& name) { return obj(name).get_behaviour<T>() != nullptr; }

    // Drops the four ingredients in turn, each once it is offered.
    void fill_mixer() {
        run({"drag cement tag:tag2", "wait 5.3", "drag bucket tag:tag2", "wait 5.3", "drag bucket1 tag:tag2",
             "wait 5.3", "drag bal tag:tag2", "wait 3.6"});
    }
};

TEST_F(Scene2Test, CementDroppedAwayFromTheMixerGoesBackAndPulsesAgain) {
    GameObject& cement = obj("cement");
    const Vec3 start = cement.position();
    run({"wait 1", "press cement", "move 0 3 0.4"});
    EXPECT_EQ(cement.sprite().order, 100);
    EXPECT_EQ(engine.tweens().tweens_of(cement).front()->paused(), true);
    run({"release"});

    EXPECT_EQ(cement.position(), start);
    EXPECT_EQ(cement.sprite().order, 5);
    EXPECT_EQ(alpha("Arrow"), 0);
    EXPECT_TRUE(logged("Arrowssss"));
    // The pulse starts over, its delay included: unchanged for 0.5 s, then growing.
    run({"wait 0.4"});
    EXPECT_EQ(cement.local_scale().x, 1);
    run({"wait 0.3"});
    EXPECT_GT(cement.local_scale().x, 1);
    // Nothing moved on: the sack can still be picked up, the bucket not yet.
    EXPECT_TRUE(has<drag2>("cement"));
    EXPECT_FALSE(has<drag2>("bucket"));
    EXPECT_TRUE(obj("cement").collider().enabled);
}

TEST_F(Scene2Test, BucketIsOfferedOnlyWhenTheCementsPourHasEnded) {
    GameObject& bucket = obj("bucket");
    const Vec3 start = bucket.position();
    run({"drag cement tag:tag2"});
    EXPECT_FALSE(obj("cement").collider().enabled);

    // Mid-pour the bucket ignores the finger.
    run({"wait 3", "drag bucket tag:tag2"});
    EXPECT_EQ(bucket.position(), start);
    EXPECT_EQ(obj("water").local_scale().x, 1);
    EXPECT_FALSE(has<drag2>("bucket"));
    EXPECT_EQ(alpha("Arrow1"), 0);

    run({"wait 1.8"});  // the pour ends 5.2 s after the drop
    EXPECT_TRUE(has<drag2>("bucket"));
    EXPECT_EQ(alpha("Arrow1"), 1);
    EXPECT_EQ(obj("cement").position(), Vec3(-21.6f, -0.608f, 0));
    EXPECT_EQ(obj("avi").position().x, -30);
    run({"drag bucket tag:tag2", "wait 5.3"});
    EXPECT_EQ(obj("water").local_scale(), Vec3(0, 0, 0));
    EXPECT_TRUE(has<drag2>("bucket1"));
    expect_no_errors();
}

TEST_F(Scene2Test, MixerCannotBeTappedBeforeTheSandIsIn) {
    run({"tap body", "wait 0.5"});
    EXPECT_FALSE(obj("grinder").audio().playing);

    run({"drag cement tag:tag2", "wait 5.3", "drag bucket tag:tag2", "wait 5.3", "drag bucket1 tag:tag2",
         "wait 5.3", "drag bal tag:tag2"});
    run({"wait 2.5", "tap body", "wait 0.5"});  // the sand is in, its bucket still leaving
    EXPECT_FALSE(obj("grinder").audio().playing);
    EXPECT_EQ(obj("sand").parent(), &obj("scene2"));
    EXPECT_FALSE(has<drag2a>("rod1"));

    run({"wait 0.7"});  // the bucket has gone
    EXPECT_EQ(alpha("Arrow3"), 1);
    run({"tap body", "wait 0.5"});
    EXPECT_TRUE(obj("grinder").audio().playing);
    EXPECT_TRUE(obj("body").sprite_animation().playing);
    EXPECT_EQ(alpha("Arrow3"), 0);
    EXPECT_FALSE(button_on("body"));
    for (const char* rod : {"rod1", "rod2", "rod3", "rod4"}) EXPECT_TRUE(has<drag2a>(rod)) << rod;
    EXPECT_FALSE(has<drag2a>("rod5"));
    expect_no_errors();
}

TEST_F(Scene2Test, TheFirstFourRodsGoInAnyOrderAndTheLoaderLeavesAfterTheFourth) {
    const std::vector<std::vector<int>> orders = {{1, 2, 3, 4}, {4, 3, 2, 1}, {2, 4, 1, 3}};
    for (const auto& order : orders) {
        SetUp();
        fill_mixer();
        run({"tap body", "wait 0.5"});
        const Vec3 loader_start = obj("loader").position();
        for (size_t i = 0; i < order.size(); ++i) {
            std::string rod = "rod" + std::to_string(order[i]);
            run({"drag " + rod + " " + rod + "a", "wait 0.2"});
            EXPECT_EQ(obj(rod).position(), Vec3(20, 20, 0)) << rod;
            EXPECT_EQ(alpha(rod + "a"), 1) << rod;
            EXPECT_EQ(GameManager::Instance().count, int(i + 1));
            if (i < 3) {
                EXPECT_EQ(obj("loader").position(), loader_start) << "after " << rod;
            }
        }
        EXPECT_NE(obj("loader").position(), loader_start);
        run({"wait-log \"step for counter:4\" 12"});
        EXPECT_TRUE(has<drag2a>("rod5"));
        EXPECT_FALSE(has<drag2a>("rod6"));
        EXPECT_EQ(obj("loader2").position(), Vec3(-2.71f, -5.44f, 0));
        expect_no_errors();
    }
}

TEST_F(Scene2Test, TheBaseFadesInTwentyOneStepsAndTheTruckLeavesOnceAfterThirteenSeconds) {
    GameManager::Instance().count = 9;
    obj("scene2").send("step7");  // the ninth rod is down: loader 2 leaves, the truck comes
    run({"wait 10.1"});
    ASSERT_TRUE(button_on("body2"));

    run({"tap body2"});
    float fired = -1;  // when the button's press feedback is over and btn2 runs
    for (int i = 0; i < 30 && fired < 0; ++i) {
        if (!button_on("body2")) fired = engine.time().time;
        else run({"wait 0.01"});  // one frame
    }
    ASSERT_GE(fired, 0);
    // A second tap finds the button off.
    run({"wait 1", "tap body2", "wait 1"});
    EXPECT_EQ(obj("truck2particles").particles().plays, 1u);

    float left = -1;
    while (left < 0 && engine.time().time < fired + 20) {
        run({"wait 0.01"});
        if (!obj("truck2particles").particles().playing) left = engine.time().time;
    }
    EXPECT_NEAR(left - fired, 13.1f, 0.02f);
    EXPECT_EQ(alpha("base"), 1.0000001f);  // stored above 1: what ends the fade
    EXPECT_EQ(obj("base").local_scale(), Vec3(1, 1, 1));
    EXPECT_TRUE(obj("truck_move").audio().playing);

    run({"wait 2.1"});
    EXPECT_EQ(obj("truck2").position(), Vec3(24.4f, -2.721f, 0));
    EXPECT_FALSE(obj("truck_move").audio().playing);
    EXPECT_TRUE(button_on("next"));
    EXPECT_EQ(alpha("next"), 255);
    run({"tap next", "wait-scene scene3 1"});
    EXPECT_EQ(engine.scene_name(), "scene3");
}

// The playthrough by input alone, its own script line by line: whatever a tap
// or a drag starts or ends on lies inside the camera's view at that moment,
// the rods' steps are logged in order, and "next" asks for "scene3".
TEST_F(Scene2Test, PlayedByInputAloneItAsksForScene3AndEverythingTouchedIsInView) {
    std::ifstream script(SC_TEST_DIR "/scripts/scene2_playthrough.sc");
    ASSERT_TRUE(script.good());
    const float half_h = 5, half_w = half_h * float(engine.screen_width()) / float(engine.screen_height());
    const float margin = 0.3f;
    int checked = 0;
    for (std::string line; std::getline(script, line);) {
        std::istringstream words(line);
        std::string cmd;
        words >> cmd;
        if (cmd == "tap" || cmd == "drag") {
            const Vec3 cam = engine.main_camera()->position();
            for (std::string name; words >> name && !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));) {
                GameObject* o = name.rfind("tag:", 0) == 0 ? engine.find_with_tag(name.substr(4)) : engine.find(name);
                ASSERT_NE(o, nullptr) << line;
                Vec3 p = o->position();
                EXPECT_LT(std::fabs(p.x - cam.x), half_w - margin) << line << ": " << name << " x " << p.x;
                EXPECT_LT(std::fabs(p.y - cam.y), half_h - margin) << line << ": " << name << " y " << p.y;
                ++checked;
            }
        }
        if (!line.empty() && line[0] != '#') {
            ASSERT_TRUE(driver->command(line)) << line << ": " << err.str();
        }
    }
    EXPECT_GT(checked, 0);

    std::vector<std::string> steps;
    for (const std::string& l : log.lines())
        if (l.rfind("step", 0) == 0) steps.push_back(l);
    const std::vector<std::string> want = {"step for counter:4", "step for counter:5", "step for counter:6",
                                           "step for counter:7", "step for counter:8", "step for counter:9",
                                           "step8"};
    EXPECT_EQ(steps, want);
    EXPECT_EQ(engine.scene_name(), "scene3");
}

// The camera follows the work from station to station, and the engines and
// the mixer sound as the loaders and the truck come and go.
TEST_F(Scene2Test, CameraAndEnginesFollowTheLoadersAndTheTruck) {
    fill_mixer();
    run({"tap body", "wait 0.5", "drag rod1 rod1a", "drag rod2 rod2a", "drag rod3 rod3a", "drag rod4 rod4a"});
    GameObject& camera = *engine.main_camera();
    auto playing = [&](const char* name) { return obj(name).audio().playing; };
    EXPECT_TRUE(playing("truck_move"));
    EXPECT_TRUE(playing("grinder"));

    run({"wait 4.1"});  // loader 1 is gone; the camera goes after it
    EXPECT_FALSE(playing("grinder"));
    run({"wait-log \"step for counter:4\" 8"});
    EXPECT_FALSE(playing("truck_move"));
    EXPECT_TRUE(playing("truck_standing"));
    run({"wait 1.05"});
    EXPECT_EQ(camera.position(), Vec3(0.09f, -3.13f, -10));

    run({"drag rod5 rod5a", "drag rod6 rod6a"});
    EXPECT_TRUE(playing("truck_move"));
    EXPECT_FALSE(playing("truck_standing"));
    run({"wait 5.1"});
    EXPECT_EQ(camera.position(), Vec3(8.89f, -3.13f, -10));
    EXPECT_EQ(obj("loader2").position(), Vec3(5.92f, -5.44f, 0));
    EXPECT_TRUE(playing("truck_standing"));
    EXPECT_TRUE(has<drag2a>("rod7"));

    run({"drag rod7 rod7a", "drag rod8 rod8a", "drag rod9 rod9a", "wait-log step8 1", "wait 10.1"});
    EXPECT_EQ(camera.position(), Vec3(9.59f, -2.18f, -10));
    EXPECT_EQ(obj("loader2").position(), Vec3(24.6f, -5.44f, 0));
    EXPECT_TRUE(playing("truck_move"));  // it idles on until the tap
    EXPECT_FALSE(playing("truck_standing"));
    EXPECT_EQ(alpha("Arrow4"), 1);
    EXPECT_TRUE(button_on("body2"));
    expect_no_errors();
}

// A child aims at the mixer it sees, not at its mouth: an ingredient let go
// over the drum, or where the big arrow points, goes in.
TEST_F(Scene2Test, IngredientsDroppedOnTheMixerItselfGoIn) {
    run({"drag cement body", "wait 5.3", "drag bucket -10.84 -0.61", "wait 5.3", "drag bucket1 body", "wait 5.3",
         "drag bal body", "wait 3.6"});
    for (const char* item : {"cement", "bucket", "bucket1", "bal"}) {
        EXPECT_FALSE(obj(item).collider().enabled) << item;
        EXPECT_EQ(obj(item).position(), Vec3(-21.6f, -0.608f, 0)) << item;
    }
    EXPECT_EQ(GameManager::Instance().snd, 4);
    EXPECT_TRUE(button_on("body"));
    EXPECT_EQ(alpha("Arrow3"), 1);
    expect_no_errors();
}

// Something overlapping an ingredient's collider: only the mixer opening's tag counts,
// and only on the four ingredients.
TEST_F(Scene2Test, OnlyTheMixerOpeningTakesAnIngredient) {
    struct Case {
        const char* item;
        const char* tag;
        bool taken;
    };
    const Case cases[] = {
        {"cement", "Untagged", false},
        {"cement", "tag1", false},
        {"rod1", "tag2", false},  // colider2 on what is not an ingredient
        {"cement", "tag2", true},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject& item = obj(c.item);
        if (!item.get_behaviour<colider2>()) item.add_behaviour<colider2>();
        const Vec3 start = item.position();
        GameObject& probe = engine.create_object("probe");
        probe.set_tag(c.tag);
        Collider& col = probe.add<Collider>();
        col.trigger = true;
        col.size = {0.5f, 0.5f, 0};
        run({"wait 0.1"});
        probe.set_position(start);
        run({"wait 0.2"});

        SCOPED_TRACE(std::string(c.item) + " / " + c.tag);
        EXPECT_EQ(item.collider().enabled, !c.taken);
        EXPECT_EQ(alpha("Arrow"), c.taken ? 0 : 1);
        EXPECT_EQ(GameManager::Instance().snd, c.taken ? 1 : 0);
        EXPECT_EQ(item.position() != start, c.taken);  // the pour has begun
        expect_no_errors();
    }
}

// Picking up and letting go of each ingredient, where the mixer is not.
TEST_F(Scene2Test, IngredientsLiftTheirPartsAndSwapTheirArrowsWhileCarried) {
    struct Case {
        const char* item;
        const char* small_arrow;  // nullptr: none
        int children;
    };
    const Case cases[] = {
        {"cement", nullptr, 0},
        {"bucket", "Arrow1", 2},
        {"bucket1", "Arrow5", 2},
        {"bal", "Arrow2", 1},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.item);
        run({"wait 0.1"});  // the scene has started: the cement is draggable
        GameObject& item = obj(c.item);
        if (!item.get_behaviour<drag2>()) item.add_behaviour<drag2>();
        if (c.small_arrow) obj(c.small_arrow).sprite().color = kShown;
        const Vec3 start = item.position();
        run({"wait 0.1", "press " + std::string(c.item), "move 0 3 0.2"});

        EXPECT_EQ(item.sprite().order, 100);
        for (int i = 0; i < c.children; ++i) EXPECT_EQ(item.child(size_t(i))->sprite().order, 101 + i);
        if (c.small_arrow) {
            EXPECT_EQ(alpha(c.small_arrow), 0);
        }
        EXPECT_EQ(alpha("Arrow"), 1);
        Vec3 arrow = obj("Arrow").position();
        EXPECT_FLOAT_EQ(arrow.x, -10.84f);
        EXPECT_NEAR(arrow.y, -0.71f, 0.11f);  // bobbing down from -0.61
        EXPECT_EQ(obj("click").audio().plays, 1u);

        run({"release"});
        EXPECT_EQ(item.position(), start);
        EXPECT_EQ(item.sprite().order, 5);
        for (int i = 0; i < c.children; ++i) EXPECT_EQ(item.child(size_t(i))->sprite().order, 6 + i);
        if (c.small_arrow) {
            EXPECT_EQ(alpha(c.small_arrow), 1);
        }
        EXPECT_EQ(alpha("Arrow"), 0);
        expect_no_errors();
    }
}

}  // namespace
}  // namespace sc

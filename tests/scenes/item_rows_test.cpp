// The scenes' draggable item classes, each on a small fixture scene that
// holds the objects its row names: the tool rows (orders, idle animation,
// arrow target) and the slot rows (the scene step a placement calls).
// The classes are created by name through the game's registry, as scene
// steps and scene data get them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "support/cue_objects.hpp"
#include "support/engine_fixture.hpp"
#include "support/step_probe.hpp"

namespace sc {
namespace {

using test::StepProbe;

// The pieces are joined as plain text, so the order matters: cue_objects() must end in a comma for
// the stage objects to follow it, and the stages end in ", " because the fixed list comes straight
// after them.
std::string scene_json() {
    std::string stages;
    for (const char* s : {"scene3", "scene6", "scene8", "scene9"})
        stages += R"({"name": ")" + std::string(s) + R"(", "behaviours": [{"class": "StepProbe"}]}, )";
    return R"({"objects": [)" + test::cue_objects() + stages + R"(
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}},
  {"name": "particles", "behaviours": [{"class": "sounding"}]},
  {"name": "click", "audio": {}},
  {"name": "Arrow", "position": [-7, 4, 0], "sprite": {"color": [1, 1, 1, 0]}},
  {"name": "inst", "position": [-6, -3, 0], "sprite": {"order": 1}, "collider": {"size": [1, 1]},
   "children": [{"name": "grip", "sprite": {"order": 25}}]},
  {"name": "handle", "position": [-6, 3, 0], "children": [{"name": "hgrip", "sprite": {"order": 26}}]},
  {"name": "brush", "position": [6, 3, 0], "children": [{"name": "bgrip", "sprite": {"order": 33}}]},
  {"name": "kandi", "position": [-3, -3, 0], "sprite": {"order": 26}, "collider": {"size": [1, 1]}},
  {"name": "item1", "tag": "tag1", "position": [0, -3, 0], "sprite": {"order": 7}, "collider": {"size": [1, 1]}},
  {"name": "layer2", "position": [1, 1, 0]},
  {"name": "part3", "position": [2, -1, 0]},
  {"name": "p2", "position": [3, 2, 0]},
  {"name": "basket", "position": [-1, 3, 0]},
  {"name": "piece1", "position": [4, -3, 0], "sprite": {"order": 60}, "collider": {"size": [1, 1]}},
  {"name": "piece1a", "position": [4, 0, 0], "sprite": {"color": [0, 0, 0, 0]}}
]})";
}

// GameManager is a singleton that outlives a test, so it is reset on both sides of one. StepProbe
// has to be registered before load(), since the fixture names it by class.
class ItemRowsTest : public test::EngineTest {
protected:
    void SetUp() override {
        GameManager::reset_for_tests();
        registry.add<StepProbe>("StepProbe");
    }
    void TearDown() override { GameManager::reset_for_tests(); }

    // A failed ASSERT here returns from load() alone, not from the calling test. Calling it again
    // inside a test puts the fixture's orders, colours and positions back for the next case.
    void load() {
        ASSERT_TRUE(load_fixture("items", scene_json())) << engine.last_load_error();
        frames(1);
    }
    // The result of find is dereferenced unchecked, so the name must exist in the fixture.
    GameObject& obj(const std::string& name) { return *engine.find(name); }
    Vec2 screen(Vec3 w) {
        Vec3 s = engine.world_to_screen(w);
        return {s.x, s.y};
    }
    // The class as a scene step adds it; it takes its home in the next frame.
    void attach(const std::string& cls, const std::string& item) {
        auto b = registry.create(cls);
        ASSERT_NE(b, nullptr) << cls << " is not registered";
        obj(item).attach(std::move(b));
        frames(1);
    }
    // Presses where the item is now, converted from world to screen, so it also works for an item
    // that has moved.
    void press(const std::string& item) {
        engine.input().press(screen(obj(item).position()));
        frames(1);
    }
    void move_to(Vec3 w) {
        engine.input().move(screen(w));
        frames(1);
    }
    void release() {
        engine.input().release();
        frames(1);
    }
    // Reads the live orders of just the names in `like`, so that comparing the two maps shows
    // which object differs.
    std::map<std::string, int> orders(const std::map<std::string, int>& like) {
        std::map<std::string, int> out;
        for (auto& [name, _] : like) out[name] = obj(name).sprite().order;
        return out;
    }
};

// One tool row: the class, the item it sits on, and what a press and a release must do to orders,
// animations and arrow.
struct ToolCase {
    const char* cls;
    const char* item;
    const char* idle;              // carries the paused first-library tween
    bool pauses_named;             // the item's second-library animations pause too
    // The target's position plus an offset upwards. For example, drag3 gives layer2 (1, 1) plus
    // 0.5, drag4 on kandi gives part3 (2, -1) plus 1, and drag5 gives p2 (3, 2) plus 2.
    Vec2 arrow;                    // with count 2 and counter 3
    // The released orders need not be the starting ones: under drag5 grip goes from 25 to 125 and
    // then to 32, and under drag9 item1 goes from 7 to 125 and stays there.
    std::map<std::string, int> held, released;
};

TEST_F(ItemRowsTest, ToolRowsRaiseTheirOrdersAndPointAtTheirTargets) {
    // hgrip is a child of handle, not of inst, so the row changes the order of an object outside
    // the item it sits on.
    const std::map<std::string, int> inst_held{{"grip", 125}, {"hgrip", 126}};
    const std::map<std::string, int> inst_back{{"grip", 25}, {"hgrip", 26}};
    const ToolCase cases[] = {
        {"drag3", "inst", "grip", true, {1, 1.5f}, inst_held, inst_back},
        {"drag4", "inst", "grip", true, {1, 2}, inst_held, inst_back},
        {"drag4", "kandi", "kandi", false, {2, 0}, {{"kandi", 126}}, {{"kandi", 26}}},
        {"drag5", "inst", "grip", true, {3, 4}, {{"grip", 125}, {"bgrip", 126}}, {{"grip", 32}, {"bgrip", 33}}},
        {"drag8a", "inst", "grip", true, {1, 1.5f}, inst_held, inst_back},
        {"drag8a", "kandi", "kandi", false, {1, 1.5f}, {{"kandi", 126}}, {{"kandi", 26}}},
        {"drag9", "item1", "item1", true, {-1, 5}, {{"item1", 125}}, {{"item1", 125}}},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " " << c.item);
        load();
        // The two numbers differ so that a row reading the wrong one is noticed: the fixture has a
        // layer2 and a part3, but no layer3 or part2.
        GameManager::Instance().count = 2;
        GameManager::Instance().counter = 3;
        // This tween must still be alive after the release, because its paused flag is read at
        // index 0 both while held and afterwards.
        engine.tweens().scale(obj(c.idle), {1.1f, 1.1f, 1}, 0.5f).loops(-1);
        engine.arg_tweens().rotate_to(obj(c.item), {{"z", 30.0f}});
        attach(c.cls, c.item);
        // Read after attach(), whose frame lets the class take its home, and before the press can
        // move the item.
        const Vec3 home = obj(c.item).position();

        press(c.item);
        EXPECT_EQ(orders(c.held), c.held);
        Vec3 arrow = obj("Arrow").position();
        EXPECT_NEAR(arrow.x, c.arrow.x, 1e-4f);
        EXPECT_NEAR(arrow.y, c.arrow.y, 0.02f);  // its bob has begun
        EXPECT_EQ(obj("Arrow").sprite().color, kShown);
        EXPECT_TRUE(engine.tweens().tweens_of(obj(c.idle))[0]->paused());
        EXPECT_EQ(engine.arg_tweens().tweens_of(obj(c.item))[0].paused, c.pauses_named);

        // The item is let go at the origin, away from the arrow's target, so the release has to
        // send it home.
        move_to({0, 0, 0});
        release();
        EXPECT_EQ(orders(c.released), c.released);
        EXPECT_EQ(obj(c.item).position(), home);
        EXPECT_EQ(obj("Arrow").sprite().color, kHidden);
        EXPECT_FALSE(engine.tweens().tweens_of(obj(c.idle))[0]->paused());
    }
}

// One slot row: with this count, placing the piece must call this step on this scene object.
struct SlotCase {
    const char* cls;
    int count;
    const char* scene;
    const char* step;
};

TEST_F(ItemRowsTest, SlotRowsCallTheirSceneStepOnPlacement) {
    const SlotCase cases[] = {
        {"drag3a", 3, "scene3", "step6"},
        {"drag6", 3, "scene6", "step3"},
        {"drag8", 4, "scene8", "step2"},
        {"drag8", 5, "scene8", "step11"},
        {"drag9a", 3, "scene9", "step4"},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " count " << c.count);
        // A fresh scene gives fresh probes. drag8 runs twice on scene8, and a step2 left from
        // count 4 would spoil the step11 comparison for count 5.
        load();
        GameManager::Instance().count = c.count;
        attach(c.cls, "piece1");
        press("piece1");
        EXPECT_EQ(obj("piece1a").sprite().color, (Color{0, 0, 0, 0.5f}));
        // The piece is carried up in two frames, first to one unit below piece1a and then onto it.
        // Placement is checked before release(), so it must happen while the piece is still held.
        move_to({4, -1, 0});
        move_to({4, 0, 0});
        std::map<std::string, std::vector<std::string>> calls;
        // Scenes without calls are left out of the map, so the comparison also proves that the
        // other three were not called and that the step ran once.
        for (const char* s : {"scene3", "scene6", "scene8", "scene9"})
            if (auto& v = obj(s).get_behaviour<StepProbe>()->calls; !v.empty()) calls[s] = v;
        EXPECT_EQ(calls, (std::map<std::string, std::vector<std::string>>{{c.scene, {c.step}}}));
        EXPECT_EQ(obj("piece1").position(), (Vec3{20, 20, 0}));
        EXPECT_EQ(obj("piece1a").sprite().color, kShown);
        // Lets go of the pointer so that the next case starts with nothing held.
        release();
    }
}

}  // namespace
}  // namespace sc

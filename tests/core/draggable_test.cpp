// The draggable items: the shared follow-the-pointer mechanism, the tool
// family (arrow re-placing, orders, idle animation) and the slot family
// (the strict 0.4 snap), on a small fixture scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/arrow_effects.hpp"
#include "core/draggable.hpp"
#include "core/game_manager.hpp"
#include "core/slot_item.hpp"
#include "core/sounding.hpp"
#include "core/tool_item.hpp"
#include "support/cue_objects.hpp"
#include "support/engine_fixture.hpp"
#include "support/step_probe.hpp"

namespace sc {
namespace {

// A tool with one row of each kind the families support: "tool" (idle
// animation on its first child, arrow over "spot"+count), and anything
// tagged "tagged" (arrow at a fixed point, no restart, no orders back).
class test_tool : public ToolItem {
public:
    const char* class_name() const override { return "test_tool"; }

protected:
    // The two rows are matched differently, one by object name and one by tag. An object that fits
    // neither, such as "rod1", gets no arrow, click or order change, though it can still be
    // dragged.
    std::span<const Row> rows() const override {
        using Number = ArrowTarget::Number;
        // The table is static because the returned span does not own its rows; a local array would
        // be gone before the caller read it.
        static const Row kRows[] = {
            {.name = "tool",
             .idle = {"tool", 0},
             .press_orders = {{{"tool", 0}, 125}, {{}, 126}},
             .target = {.object = "spot", .number = Number::Count, .above = 0.5f},
             .release_orders = {{{"tool", 0}, 25}, {{}, 26}}},
            {.tag = "tagged", .press_orders = {{{}, 125}}, .target = {.point = {3, -1}}, .restart_idle = false},
        };
        return kRows;
    }
};

class test_slot : public SlotItem {
public:
    const char* class_name() const override { return "test_slot"; }

protected:
    SceneStep placed_step() const override {
        const int count = GameManager::Instance().count;
        return {"stage", count < 5 ? "step6" : count < 9 ? "step7" : "step9"};
    }
};

// The scene script stand-in on "stage": records the steps called on it, and
// what each call sees of the piece.
class SeeingProbe : public test::StepProbe {
public:
    // What the step sees of the piece "rod1": the placement calls it after
    // taking the drag away and before moving, showing and cueing anything.
    struct Seen {
        bool draggable = false;
        Vec3 rod{};
        Color silhouette{};
        int order = 0;
        int snd = 0;
    } seen;

protected:
    void called() override {
        GameObject* rod = engine().find("rod1");
        seen = {rod->get_behaviour<Draggable>() != nullptr, rod->position(), engine().find("rod1a")->sprite().color,
                rod->sprite().order, GameManager::Instance().snd};
    }
};

std::string scene_json() {
    return R"({"objects": [)" + test::cue_objects() + R"(
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}},
  {"name": "stage", "behaviours": [{"class": "StepProbe"}]},
  {"name": "particles", "behaviours": [{"class": "sounding"}]},
  {"name": "click", "audio": {}},
  {"name": "Arrow", "position": [-5, 3, 0], "sprite": {"color": [1, 1, 1, 0]},
   "behaviours": [{"class": "LeftArrowEffect"}]},
  {"name": "spot2", "position": [4, 2, 0]},
  {"name": "tool", "position": [-3, -2, 0.5], "sprite": {"order": 26}, "collider": {"size": [1, 1]},
   "children": [{"name": "grip", "sprite": {"order": 25}}]},
  {"name": "crate", "tag": "tagged", "position": [0, -3, 0], "sprite": {"order": 7}, "collider": {"size": [1, 1]}},
  {"name": "rod1", "position": [-1, 2, 0], "sprite": {"order": 60}, "collider": {"size": [1, 1]}},
  {"name": "rod1a", "position": [2, 2, 0], "sprite": {"color": [0, 0, 0, 0]}}
]})";
}

class DraggableTest : public test::EngineTest {
protected:
    void SetUp() override {
        GameManager::reset_for_tests();
        registry.add<test_tool>("test_tool");
        registry.add<test_slot>("test_slot");
        registry.add<SeeingProbe>("StepProbe");
        ASSERT_TRUE(load_fixture("drag", scene_json())) << engine.last_load_error();
        GameManager::Instance().count = 2;
        frames(1);
    }
    void TearDown() override { GameManager::reset_for_tests(); }

    GameObject& obj(const char* name) { return *engine.find(name); }
    Vec2 screen(Vec3 world) {
        Vec3 s = engine.world_to_screen(world);
        return {s.x, s.y};
    }
    // Presses `dx, dy` away from the object's centre, so that the offset shows.
    void press(const char* name, float dx = 0.2f, float dy = -0.1f) {
        Vec3 p = obj(name).position();
        engine.input().press(screen({p.x + dx, p.y + dy, 0}));
        frames(1);
    }
    void move_to(Vec3 world) {
        engine.input().move(screen(world));
        frames(1);
    }
    void release() {
        engine.input().release();
        frames(1);
    }
    bool logged(const std::string& line) const { return log.contains(line); }
    SeeingProbe& probe() { return *obj("stage").get_behaviour<SeeingProbe>(); }
};

using test::expect_near;

TEST_F(DraggableTest, ItemFollowsAtItsOffsetInThePlaneZeroAndReturnsWhole) {
    GameObject& tool = obj("tool");
    tool.add_behaviour<test_tool>();
    frames(1);
    press("tool");
    move_to({1.2f, 0.9f, 0});  // pointer 0.2 right of and 0.1 below where the item is to be
    expect_near(tool.position(), {1, 1, 0});
    move_to({2.2f, -0.1f, 0});
    expect_near(tool.position(), {2, 0, 0});
    release();
    // The comparison is exact and includes z: the drag put the item at z 0, and the release has to
    // bring back the starting 0.5.
    EXPECT_EQ(tool.position(), (Vec3{-3, -2, 0.5f}));
}

TEST_F(DraggableTest, AnItemCarriedAwayIsHeardGoingHomeButATapIsNot) {
    GameObject& tool = obj("tool");
    tool.add_behaviour<test_tool>();
    frames(1);
    uint64_t before = engine.ui_sounds().last_number();
    press("tool");
    release();   // picked up and let go where it was: the click answered it
    EXPECT_EQ(engine.ui_sounds().last_number(), before);
    press("tool");
    move_to({2, 2, 0});
    release();
    ASSERT_EQ(engine.ui_sounds().last_number(), before + 1);
    EXPECT_EQ(engine.ui_sounds().recent().back().clip, kReturnHomeSound);
    EXPECT_TRUE(engine.ui_sounds().recent().back().heard);
    EXPECT_EQ(tool.position(), (Vec3{-3, -2, 0.5f}));
}

// The return is always asked for (the headless driver writes it), but heard
// only when the item truly travels home.
TEST_F(DraggableTest, AReturnHomeIsHeardOnlyFromAwayAndNotAfterAPassTheSceneTook) {
    GameObject& tool = obj("tool");
    auto& drag = tool.add_behaviour<test_tool>();
    frames(1);
    struct Case {
        const char* what;
        Vec3 let_go;
        bool pass;
        bool heard;
    };
    const Case cases[] = {{"let go far away", {2, 2, 0}, false, true},
                          {"brought back before letting go", {-2.8f, -2.1f, 0}, false, false},
                          {"a stroke a zone counted", {2, 2, 0}, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint64_t before = engine.ui_sounds().last_number();
        press("tool");
        move_to({2, 2, 0});
        if (c.pass) drag.pass_taken();
        move_to(c.let_go);
        release();
        ASSERT_EQ(engine.ui_sounds().last_number(), before + 1);
        EXPECT_EQ(engine.ui_sounds().recent().back().heard, c.heard);
    }
}

TEST_F(DraggableTest, ComponentAddedAtRunTimeReturnsToWhereItStarted) {
    GameObject& tool = obj("tool");
    // Home is the place the item has when its component starts, not the one in the scene data, so
    // the release must lead to (-2, -1) and not to (-3, -2).
    tool.set_position({-2, -1, 0});  // moved by a step before the component comes
    tool.add_behaviour<test_tool>();
    frames(1);
    press("tool");
    move_to({3, 3, 0});
    release();
    EXPECT_EQ(tool.position(), (Vec3{-2, -1, 0}));
}

TEST_F(DraggableTest, ToolPressRePlacesTheArrowWithOneFreshBob) {
    GameObject& tool = obj("tool");
    GameObject& arrow = obj("Arrow");
    tool.add_behaviour<test_tool>();
    engine.tweens().scale(obj("grip"), {1.1f, 1.1f, 1}, 0.5f).loops(-1);
    engine.arg_tweens().scale_to(tool, {{"x", 1.2f}});
    frames(10);  // the arrow bobs to the right meanwhile

    press("tool");
    // 0.5 above "spot"+count, z 0 at once; the new bob took this frame's first step.
    expect_near(arrow.position(), {4, 2.5f, 0}, 0.02f);
    EXPECT_EQ(arrow.position().z, 0);
    EXPECT_EQ(arrow.sprite().color, kShown);
    EXPECT_EQ(arrow.get_behaviour<LeftArrowEffect>(), nullptr);
    EXPECT_EQ(obj("grip").sprite().order, 125);
    EXPECT_EQ(tool.sprite().order, 126);
    EXPECT_EQ(obj("click").audio().plays, 1u);
    EXPECT_TRUE(logged("Arrow"));
    EXPECT_TRUE(engine.tweens().tweens_of(obj("grip"))[0]->paused());
    EXPECT_TRUE(engine.arg_tweens().tweens_of(tool)[0].paused);

    frames(28);  // the new bob goes straight down from the new place
    EXPECT_NEAR(arrow.position().x, 4, 1e-4f);
    EXPECT_NEAR(arrow.position().y, 2.3f, 2e-3f);

    release();
    press("tool");  // picked up again: still one effect, one bob
    frames(1);
    int effects = 0;
    for (auto& b : arrow.behaviours())
        if (!b->destroying() && dynamic_cast<DownArrowEffect*>(b.get())) ++effects;
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(engine.arg_tweens().count(arrow), 1u);
}

TEST_F(DraggableTest, ToolReleaseRestoresAndHidesTheArrow) {
    GameObject& tool = obj("tool");
    tool.add_behaviour<test_tool>();
    // This idle tween has a delay, which makes a restart visible: merely resuming it would leave
    // it part way through the move, while starting over puts it back into its half-second wait.
    engine.tweens().move(obj("grip"), {0, 1, 0}, 1).delay(0.5f);
    frames(45);  // 0.25 s into the move
    press("tool");
    move_to({0, 0, 0});
    release();
    EXPECT_EQ(obj("Arrow").sprite().color, kHidden);
    EXPECT_EQ(obj("grip").sprite().order, 25);
    EXPECT_EQ(tool.sprite().order, 26);
    EXPECT_TRUE(logged("Arrowssss"));
    const Tween* t = engine.tweens().tweens_of(obj("grip"))[0];
    EXPECT_FALSE(t->paused());
    EXPECT_FALSE(t->playing_started() && t->elapsed() > 0.1f);  // back in its delay
}

TEST_F(DraggableTest, TaggedToolKeepsItsRaisedOrderAndOthersOnlyFollow) {
    GameObject& crate = obj("crate");
    crate.add_behaviour<test_tool>();
    frames(1);
    press("crate");
    expect_near(obj("Arrow").position(), {3, -1, 0}, 0.02f);
    // The crate starts at order 7. Its row has a press order but no release orders, so 125 stays
    // after the release while the position is still restored.
    EXPECT_EQ(crate.sprite().order, 125);
    release();
    EXPECT_EQ(crate.sprite().order, 125);
    EXPECT_EQ(crate.position(), (Vec3{0, -3, 0}));

    // An item the class does not know: no arrow, no click, but it still goes home.
    GameObject& rod = obj("rod1");
    rod.add_behaviour<test_tool>();
    frames(1);
    unsigned clicks = obj("click").audio().plays;
    press("rod1");
    move_to({0, 4, 0});
    EXPECT_EQ(obj("click").audio().plays, clicks);
    release();
    EXPECT_EQ(rod.position(), (Vec3{-1, 2, 0}));
}

TEST_F(DraggableTest, SlotSnapsStrictlyWithinFourTenths) {
    struct Case { float dx, dy; bool snaps; };
    // The limit holds for each axis separately and excludes 0.4 itself. With 0.39 on both axes the
    // piece is about 0.55 away in a straight line and still snaps, so the area is a square and not
    // a circle; 0.41 on one axis is enough to refuse.
    const Case cases[] = {
        {0.39f, 0, true}, {0.4f, 0, false}, {-0.39f, 0, true}, {-0.4f, 0, false},
        {0, 0.39f, true}, {0, 0.4f, false}, {0, -0.39f, true}, {0, -0.4f, false},
        {0.39f, 0.39f, true}, {0.39f, 0.41f, false},
    };
    GameObject& rod = obj("rod1");
    const Vec3 place = obj("rod1a").position();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // A snap destroys the behaviour, so each case adds a new one. Where nothing snapped it is
        // destroyed by hand, and the frame at the end of the loop lets the removal finish before
        // the next case.
        auto& slot = rod.add_behaviour<test_slot>();
        frames(1);
        probe().calls.clear();
        rod.set_position({place.x + c.dx, place.y + c.dy, 0});
        // The check is called directly, without a pointer, so that the distances are exactly those
        // in the table and no drag offset enters into them.
        slot.place_sprites("rod1", "rod1a");
        EXPECT_EQ(probe().calls.size(), c.snaps ? 1u : 0u);
        // A placed piece is moved out of the way to (20, 20), and the silhouette stands in for it
        // from then on.
        const Vec3 expected = c.snaps ? Vec3{20, 20, 0} : Vec3{place.x + c.dx, place.y + c.dy, 0};
        EXPECT_EQ(rod.position(), expected);
        EXPECT_EQ(slot.destroying(), c.snaps);
        if (!c.snaps) slot.destroy();
        frames(1);
    }
}

TEST_F(DraggableTest, SlotPlacedDuringTheDragIsDoneAndTheReleaseDoesNothing) {
    GameObject& rod = obj("rod1");
    GameObject& place = obj("rod1a");
    rod.add_behaviour<test_slot>();
    frames(1);
    press("rod1");
    EXPECT_EQ(place.sprite().color, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(rod.sprite().order, 200);
    EXPECT_EQ(obj("click").audio().plays, 1u);

    move_to({1.2f, 1.9f, 0});  // the rod at (1, 2): 1 away
    EXPECT_TRUE(probe().calls.empty());
    move_to({1.9f, 1.9f, 0});  // (1.7, 2): 0.3 away
    EXPECT_EQ(probe().calls, (std::vector<std::string>{"step6"}));
    const SeeingProbe::Seen& seen = probe().seen;
    EXPECT_FALSE(seen.draggable);
    expect_near(seen.rod, {1.7f, 2, 0});
    EXPECT_EQ(seen.silhouette, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(seen.order, 200);
    EXPECT_EQ(seen.snd, 0);
    EXPECT_EQ(rod.position(), (Vec3{20, 20, 0}));
    EXPECT_EQ(place.sprite().color, kShown);
    EXPECT_EQ(rod.sprite().order, -1);
    EXPECT_EQ(GameManager::Instance().snd, 1);
    EXPECT_EQ(obj("greet1").audio().plays, 1u);
    EXPECT_EQ(rod.get_behaviour<test_slot>(), nullptr);

    move_to({2.2f, 1.9f, 0});
    release();
    EXPECT_EQ(rod.position(), (Vec3{20, 20, 0}));
    EXPECT_EQ(place.sprite().color, kShown);
    EXPECT_EQ(probe().calls.size(), 1u);
}

TEST_F(DraggableTest, SlotReleasedAwayHidesItsSilhouetteAndGoesHome) {
    GameObject& rod = obj("rod1");
    rod.add_behaviour<test_slot>();
    GameManager::Instance().count = 5;  // the step is read at the moment of placement
    frames(1);
    press("rod1");
    move_to({1.8f, 1.3f, 0});  // (1.6, 1.4): 0.4 away in x, 0.6 in y
    release();
    EXPECT_TRUE(probe().calls.empty());
    EXPECT_EQ(obj("rod1a").sprite().color, (Color{0, 0, 0, 0}));
    EXPECT_EQ(rod.sprite().order, 60);
    EXPECT_EQ(rod.position(), (Vec3{-1, 2, 0}));

    // The item can be picked up again after going home. This time the pointer at (2.2, 1.9) puts
    // the piece exactly on its target, and the count of 5 selects "step7".
    press("rod1");
    move_to({2.2f, 1.9f, 0});
    EXPECT_EQ(probe().calls, (std::vector<std::string>{"step7"}));
}

TEST_F(DraggableTest, SlotWhoseSceneLacksTheStepIsNotPlaced) {
    GameObject& rod = obj("rod1");
    rod.add_behaviour<test_slot>();
    GameManager::Instance().count = 9;  // "step9": the stage has no such step
    frames(1);
    press("rod1");
    move_to({1.9f, 1.9f, 0});  // (1.7, 2): 0.3 away
    EXPECT_TRUE(logged("error: object \"stage\" has no operation \"step9\""));
    EXPECT_TRUE(probe().calls.empty());
    expect_near(rod.position(), {1.7f, 2, 0});  // not parked, not shown, not cheered
    EXPECT_EQ(obj("rod1a").sprite().color, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(GameManager::Instance().snd, 0);
}

TEST_F(DraggableTest, NotificationsAreRaisedAfterEachHandlingUntilRemoved) {
    GameObject& rod = obj("rod1");
    auto& d = rod.add_behaviour<test_tool>();
    frames(1);
    std::vector<std::string> seen;
    d.ActionDownEvent.add([&] { seen.push_back("down " + std::to_string(rod.position().z)); });
    auto move = d.ActionMoveEvent.add([&] { seen.push_back("move"); });
    d.ActionUpEvent.add([&] { seen.push_back("up"); });
    // A callback may remove itself while the list is raised.
    Draggable::Notification::Id once = 0;
    once = d.ActionUpEvent.add([&] { seen.push_back("once"); d.ActionUpEvent.remove(once); });

    press("rod1");
    move_to({0, 0, 0});
    release();
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0.000000", "move", "up", "once"}));

    seen.clear();
    EXPECT_TRUE(d.ActionMoveEvent.remove(move));
    // A second removal with the same id reports false, so a caller can tell whether the callback
    // was still registered.
    EXPECT_FALSE(d.ActionMoveEvent.remove(move));
    press("rod1");
    move_to({1, 0, 0});
    release();
    // "move" was removed by its id and "once" by itself during the first drag, so the second drag
    // raises just the two that remain.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0.000000", "up"}));
}

}  // namespace
}  // namespace sc

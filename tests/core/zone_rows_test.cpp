// The layer and pass zone families, one table of rows each: the rows of the
// mortar, cement and plaster layers and of the two sprayers and the brush,
// on a small fixture that holds every object the rows name. The trigger
// hooks are called as the physics step calls them: one stay a step.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "core/layer_zone.hpp"
#include "core/pass_zone.hpp"
#include "support/cue_objects.hpp"
#include "support/engine_fixture.hpp"
#include "support/step_probe.hpp"

namespace sc {
namespace {

using test::StepProbe;

// A zone class of either family with its rows given at construction.
class RowLayerZone : public LayerZone {
public:
    // The rows are kept by reference and by pointer, not copied, so they must outlive the zone;
    // the constexpr rows below do. A null pass row makes a zone that only does layers.
    RowLayerZone(const Row& layer, const PassZone::Row* pass) : layer_(layer), pass_(pass) {}
    const char* class_name() const override { return "RowLayerZone"; }

protected:
    const Row& layer_row() const override { return layer_; }
    const PassZone::Row* pass_row() const override { return pass_; }

private:
    const Row& layer_;
    const PassZone::Row* pass_;
};

class RowPassZone : public PassZone {
public:
    // Like the class above, this keeps a reference to the row, so a temporary must not be passed.
    explicit RowPassZone(const Row& row) : row_(row) {}
    const char* class_name() const override { return "RowPassZone"; }

protected:
    const Row& pass_row() const override { return row_; }

private:
    const Row& row_;
};

// --- The rows ---
constexpr LayerZone::Row kMortar{
    .scene = "scene3", .done_step = "step4", .drag_class = "drag3", .grip_order = 21, .cement_order = 22};
// The take tag limits only the taking of the tool: a zone tagged "tag1" leaves the tool in hand
// but still fills on a stay. The mortar row sets none and takes the tool under "tag1" and "tag4"
// alike.
constexpr LayerZone::Row kCement{.scene = "scene4",
                                 .done_step = "step4",
                                 .drag_class = "drag4",
                                 .take_tag = "tag2",
                                 .grip_order = 31,
                                 .cement_order = 32};
// The only layer row here that hides the arrow as soon as the tool is taken; with the others it
// stays until the layer is complete.
constexpr LayerZone::Row kPlaster{.scene = "scene8",
                                  .done_step = "step6",
                                  .drag_class = "drag8a",
                                  .hide_arrow_on_take = true,
                                  .grip_order = 31,
                                  .cement_order = 32};
constexpr PassZone::Row kSprayer4{
    .zone = "kandi", .scene = "scene4", .done_step = "step7", .drag_holder = "kandi", .drag_class = "drag4"};
// The entry log is written for whatever enters, before the tag matters, so even an object that is
// no wall part leaves a "Next".
constexpr PassZone::Row kSprayer8{.zone = "kandi",
                                  .entry_log = "Next",
                                  .scene = "scene8",
                                  .done_step = "step8",
                                  .drag_holder = "kandi",
                                  .drag_class = "drag8a"};
// Each entry gives an object, the index of one of its children and the sorting order that child
// gets on completion. Child 0 of "inst" is "grip", which goes from 25 to 32; child 0 of "brush" is
// "bgrip", which goes from 26 to 33.
constexpr PassZone::Order kBrushDone[] = {{"inst", 0, 32}, {"brush", 0, 33}};
// Here the zone and the drag holder differ: the trigger sits on "brush", but the drag class to
// remove is on "inst". The tint is taken from the manager's building colour instead of white.
constexpr PassZone::Row kBrush{.zone = "brush",
                               .tint = PassZone::Tint::Building,
                               .scene = "scene5",
                               .done_step = "step4",
                               .drag_holder = "inst",
                               .drag_class = "drag5",
                               .done_orders = kBrushDone};

// One animator state that doubles the scale over a second. The tests look only at which state
// plays, so all states share this track.
std::string state(const char* name) {
    return R"({"name": ")" + std::string(name) + R"(", "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]]}]})";
}

// The layer's tag is the one thing that varies, since it decides the grip's animation and whether
// the tool is taken. "rest" lies at z 4 on purpose: it shows that the tool takes x and y from it
// but not z.
std::string scene_json(const std::string& layer_tag) {
    std::string stages;
    // Every scene named by a row gets a probe, so a step sent to the wrong one is seen too. The
    // comma after each entry is valid only because more objects follow.
    for (const char* s : {"scene3", "scene4", "scene5", "scene8"})
        stages += R"({"name": ")" + std::string(s) + R"(", "behaviours": [{"class": "StepProbe"}]}, )";
    return R"({"objects": [)" + test::cue_objects() + stages + R"(
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}},
  {"name": "particles", "behaviours": [{"class": "sounding"}]},
  {"name": "click", "audio": {}}, {"name": "spray", "audio": {}},
  {"name": "Arrow", "position": [0, 4, 0], "sprite": {}},
  {"name": "cement", "position": [-6, 0, 0], "sprite": {"order": 5}},
  {"name": "handle", "position": [-6, 2, 0], "sprite": {"order": 20},
   "animator": {"states": [)" + state("toplayer") + "," + state("leftwall") + "," + state("backandfront") + "," +
           state("rightwall") + "," + state("smallwal") + R"(]}},
  {"name": "inst", "position": [-4, -3, 0], "sprite": {}, "collider": {"size": [1, 1], "enabled": false},
   "children": [{"name": "grip", "sprite": {"order": 25}}]},
  {"name": "layer1", "tag": ")" + layer_tag + R"(", "position": [3, 0, 0], "sprite": {"color": [1, 1, 1, 0]},
   "collider": {"size": [2, 1], "trigger": true, "enabled": false},
   "children": [{"name": "rest", "position": [0.5, 0.25, 4]}]},
  {"name": "kandi", "position": [-1, -3, 0], "sprite": {}, "collider": {"size": [1, 1], "enabled": false}},
  {"name": "brush", "position": [6, -3, 0], "collider": {"size": [1, 1], "enabled": false},
   "children": [{"name": "bgrip", "sprite": {"order": 26}}]},
  {"name": "part1", "tag": "tag3", "position": [6, 3, 0], "sprite": {"color": [0.2, 0.2, 0.2, 0]},
   "collider": {"size": [2, 2], "enabled": false}},
  {"name": "stone", "tag": "tag9", "position": [-6, -3, 0], "sprite": {}}
]})";
}

class ZoneRowsTest : public test::EngineTest {
protected:
    void SetUp() override {
        GameManager::reset_for_tests();
        registry.add<StepProbe>("StepProbe");
    }
    void TearDown() override { GameManager::reset_for_tests(); }

    void load(const std::string& layer_tag) {
        ASSERT_TRUE(load_fixture("zones", scene_json(layer_tag))) << engine.last_load_error();
        frames(1);
        // The scene text has these colliders off. They are switched on here so that finding them
        // off at completion shows a real change.
        for (const char* c : {"inst", "layer1", "kandi", "brush", "part1"}) obj(c).collider().enabled = true;
    }
    GameObject& obj(const std::string& name) { return *engine.find(name); }
    // Adds the drag class that a zone is expected to remove when it takes the tool or completes.
    // The null check comes before the move, as an unknown class name would leave nothing to
    // attach.
    void attach(const std::string& cls, const std::string& item) {
        auto b = registry.create(cls);
        ASSERT_NE(b, nullptr) << cls;
        obj(item).attach(std::move(b));
    }
    // Scenes without calls are left out, so comparing with a map of one entry also proves that no
    // other scene got a step.
    std::map<std::string, std::vector<std::string>> steps() {
        std::map<std::string, std::vector<std::string>> out;
        for (const char* s : {"scene3", "scene4", "scene5", "scene8"})
            if (auto& v = obj(s).get_behaviour<StepProbe>()->calls; !v.empty()) out[s] = v;
        return out;
    }
    // Compares whole lines, so a longer line that merely contains the text does not count.
    bool logged(const std::string& line) const {
        for (const std::string& l : log.lines())
            if (l == line) return true;
        return false;
    }
    size_t count_logged(const std::string& line) const {
        size_t n = 0;
        for (const std::string& l : log.lines()) n += l == line;
        return n;
    }
};

struct LayerCase {
    const char* name;
    const LayerZone::Row& row;
    const char* tag;
    const char* grip_state;     // played on entry
    bool arrow_hidden_on_take;
    const char* scene;
};

// Here the layer is the zone and the tool "inst" enters it. Entry takes the tool and starts the
// grip's animation, each stay moves a little alpha from "cement" to the layer, and the first stay
// that finds the layer above 1 completes the step.
TEST_F(ZoneRowsTest, LayerRowsTakeTheToolFillIn143StaysAndCompleteOnThe144th) {
    const LayerCase cases[] = {
        {"mortar tag1", kMortar, "tag1", "leftwall", false, "scene3"},
        {"mortar tag4", kMortar, "tag4", "smallwal", false, "scene3"},
        {"cement tag2", kCement, "tag2", "backandfront", false, "scene4"},
        {"plaster tag3", kPlaster, "tag3", "rightwall", true, "scene8"},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // logged() searches the whole log, so lines of the previous case would make the "tag1"
        // check below meaningless.
        log.clear();
        load(c.tag);
        attach(c.row.drag_class, "inst");
        auto& zone = obj("layer1").add_behaviour<RowLayerZone>(c.row, nullptr);
        obj("Arrow").sprite().color = kShown;
        GameObject& inst = obj("inst");

        zone.on_trigger_enter(inst);
        EXPECT_TRUE(logged("sjasjd"));
        EXPECT_EQ(logged("caling for animationS"), std::string(c.tag) == "tag1");
        // The drag class is removed from the tool, so the pointer no longer moves it while the
        // animation runs.
        EXPECT_EQ(inst.find_behaviour(c.row.drag_class), nullptr);
        EXPECT_EQ(obj("handle").animator().state_name(), c.grip_state);
        // The layer at (3, 0) plus its child "rest" at (0.5, 0.25) gives (3.5, 0.25); z stays the
        // tool's own 0.
        EXPECT_EQ(inst.position(), (Vec3{3.5f, 0.25f, 0}));
        EXPECT_EQ(obj("Arrow").sprite().color, c.arrow_hidden_on_take ? kHidden : kShown);

        // Summed one step at a time, as the zone does it. A single 143 x 0.007f could round
        // differently and fail the equality below.
        float expected = 0;
        for (int i = 1; i <= 143; ++i) {
            zone.on_trigger_stay(inst);
            expected += 0.007f;
            // 142 x 0.007 is 0.994, so the layer is still short of 1 here and the next stay is the
            // one that passes it.
            if (i == 142) {
                EXPECT_LE(obj("layer1").sprite().color.a, 1.0f);
            }
        }
        const Color layer = obj("layer1").sprite().color;
        EXPECT_EQ(layer, (Color{1, 1, 1, expected}));
        EXPECT_GT(layer.a, 1.0f);
        EXPECT_LT(layer.a, 1.002f);  // 143 x 0.007 = 1.001
        // The cement loses what the layer gains: 1 - 1.001 is about -0.001, and it is not clamped
        // at 0.
        EXPECT_LT(obj("cement").sprite().color.a, 0.0f);
        EXPECT_GT(obj("cement").sprite().color.a, -0.002f);
        // The layer is already past 1, yet nothing is done: the test for completion comes before
        // the fill, so it takes one more stay.
        EXPECT_TRUE(steps().empty());
        EXPECT_EQ(GameManager::Instance().snd, 0);

        zone.on_trigger_stay(inst);
        EXPECT_EQ(steps(), (std::map<std::string, std::vector<std::string>>{{c.scene, {c.row.done_step}}}));
        EXPECT_EQ(GameManager::Instance().snd, 1);
        EXPECT_EQ(obj("greet1").audio().plays, 1u);
        EXPECT_FALSE(obj("handle").animator().enabled);
        EXPECT_EQ(obj("Arrow").sprite().color, kHidden);
        EXPECT_FALSE(inst.collider().enabled);
        EXPECT_FALSE(obj("layer1").collider().enabled);
        EXPECT_EQ(obj("handle").sprite().order, c.row.grip_order);
        EXPECT_EQ(obj("cement").sprite().order, c.row.cement_order);
        EXPECT_EQ(layer, obj("layer1").sprite().color);  // the completing stay fills nothing
        // The next case expects "snd" to start from 0 and the first cue to play again.
        GameManager::reset_for_tests();
    }
}

TEST_F(ZoneRowsTest, LayerZonesTakeOnlyTheToolAndOnlyWithTheirTags) {
    // "logs" is whether entry writes "sjasjd", "takes" whether the tool loses its drag class and
    // moves, and "fills" whether one stay raises the layer's alpha.
    struct Case {
        const char* name;
        const LayerZone::Row& row;
        const char* tag;
        bool logs, takes, fills;
    };
    const Case cases[] = {
        {"mortar, tagged otherwise", kMortar, "Untagged", false, false, false},
        {"plaster, tagged otherwise", kPlaster, "tag5", false, false, false},
        // Scene 4 takes the tool only in zones tagged "tag2"; a stay fills any layer tag.
        {"cement, tag1", kCement, "tag1", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        load(c.tag);
        attach(c.row.drag_class, "inst");
        auto& zone = obj("layer1").add_behaviour<RowLayerZone>(c.row, nullptr);
        // Kept from before the entry, as a taken tool is moved to the layer.
        const Vec3 home = obj("inst").position();
        zone.on_trigger_enter(obj("inst"));
        zone.on_trigger_stay(obj("inst"));
        EXPECT_EQ(logged("sjasjd"), c.logs);
        EXPECT_EQ(obj("inst").find_behaviour(c.row.drag_class) == nullptr, c.takes);
        EXPECT_EQ(obj("inst").position() != home, c.takes);
        EXPECT_EQ(obj("layer1").sprite().color.a > 0, c.fills);
    }

    // Anything but "inst" entering an armed zone only writes "sjasjd"; staying, nothing.
    log.clear();
    // The mortar row is armed under "tag2" as well, so what is ignored here is the object, not the
    // tag.
    load("tag2");
    attach("drag3", "inst");
    auto& zone = obj("layer1").add_behaviour<RowLayerZone>(kMortar, nullptr);
    const Vec3 stone = obj("stone").position();
    zone.on_trigger_enter(obj("stone"));
    zone.on_trigger_stay(obj("stone"));
    // Exactly one line, from the entry; a stay that logged as well would make it two.
    EXPECT_EQ(count_logged("sjasjd"), 1u);
    EXPECT_EQ(obj("stone").position(), stone);
    EXPECT_NE(obj("inst").find_behaviour("drag3"), nullptr);
    EXPECT_EQ(obj("handle").animator().state_name(), "");
    EXPECT_EQ(obj("layer1").sprite().color.a, 0.0f);
}

struct PassCase {
    const char* name;
    const PassZone::Row& row;
    // Chooses the host class: the sprayers' rows run through a layer zone's pass row, the brush's
    // through a plain pass zone. Both must behave alike.
    bool layer_class;           // the row of a layer zone class (colider4, colider8 on "kandi")
    Color tint;                 // r, g, b of every pass
    std::map<std::string, int> done_orders;
};

// The roles are the reverse of the layer test: the tool is the zone and the wall part enters it.
// Only entries count, so the painter has to sweep in and out of the part.
TEST_F(ZoneRowsTest, PassRowsCountEntriesSprayFifteenTimesAndCompleteOnTheSixteenth) {
    const Color building{0.3019608f, 0.69411767f, 0.49019608f, 1};
    const PassCase cases[] = {
        {"sprayer, scene 4", kSprayer4, true, kShown, {}},
        {"sprayer, scene 8", kSprayer8, true, kShown, {}},
        {"brush, scene 5", kBrush, false, building, {{"grip", 32}, {"bgrip", 33}}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        load("Untagged");
        // Set for each row, so the sprayers' white also proves that they ignore the building
        // colour.
        GameManager::Instance().building_color = building;
        attach(c.row.drag_class, c.row.drag_holder);
        GameObject& zone_obj = obj(c.row.zone);
        // The two branches yield unrelated references, so both are cast to Behaviour, whose
        // trigger hooks are all the test needs.
        Behaviour& zone = c.layer_class
                              ? static_cast<Behaviour&>(zone_obj.add_behaviour<RowLayerZone>(kCement, &c.row))
                              : static_cast<Behaviour&>(zone_obj.add_behaviour<RowPassZone>(c.row));
        obj("Arrow").sprite().color = kShown;
        GameObject& part = obj("part1");
        AudioSource& spray = obj("spray").audio();

        float expected = 0;
        // Fourteen entries give 0.98 and the fifteenth 1.05, the first value above 1. As with the
        // layers, completion waits for the next entry, which then sprays nothing.
        for (int i = 1; i <= 15; ++i) {
            zone.on_trigger_enter(part);
            zone.on_trigger_stay(part);   // moving about inside the part counts nothing
            expected += 0.07f;
        }
        // The part starts as a transparent dark grey of 0.2, so a match in r, g and b means that
        // the pass replaced the colour and did not only raise the alpha.
        EXPECT_EQ(part.sprite().color, (Color{c.tint.r, c.tint.g, c.tint.b, expected}));
        EXPECT_NEAR(part.sprite().color.a, 1.05f, 1e-6f);
        EXPECT_EQ(spray.plays, 15u);
        EXPECT_TRUE(steps().empty());

        zone.on_trigger_enter(part);
        EXPECT_EQ(spray.plays, 15u);
        EXPECT_EQ(GameManager::Instance().snd, 1);
        EXPECT_EQ(obj("task1").audio().plays, 1u);
        EXPECT_EQ(obj("Arrow").sprite().color, kHidden);
        EXPECT_FALSE(part.collider().enabled);
        EXPECT_FALSE(zone_obj.collider().enabled);
        EXPECT_EQ(obj(c.row.drag_holder).find_behaviour(c.row.drag_class), nullptr);
        for (auto& [name, order] : c.done_orders) EXPECT_EQ(obj(name).sprite().order, order) << name;
        EXPECT_EQ(steps(), (std::map<std::string, std::vector<std::string>>{{c.row.scene, {c.row.done_step}}}));
        // Fifteen sprays and the completing entry each log once; the stays in between add nothing.
        EXPECT_EQ(count_logged("Next"), c.row.entry_log ? 16u : 0u);
        GameManager::reset_for_tests();
    }
}

TEST_F(ZoneRowsTest, PassZonesIgnoreOtherTagsAndOtherZoneObjects) {
    load("Untagged");
    auto& sprayer = obj("kandi").add_behaviour<RowLayerZone>(kCement, &kSprayer8);
    sprayer.on_trigger_enter(obj("stone"));   // not a wall part: only "Next"
    EXPECT_EQ(count_logged("Next"), 1u);
    EXPECT_EQ(obj("stone").sprite().color, kShown);

    // The brush's row on another object does nothing, even for a wall part.
    auto& misplaced = obj("inst").add_behaviour<RowPassZone>(kBrush);
    misplaced.on_trigger_enter(obj("part1"));
    // A single counted pass would have raised this to 0.07.
    EXPECT_EQ(obj("part1").sprite().color.a, 0.0f);
    EXPECT_EQ(obj("spray").audio().plays, 0u);
}

}  // namespace
}  // namespace sc

// Scene data: what a scene file builds, and what a bad one does (a clear
// error naming the file and the object, the old scene left running, nothing
// of the bad file left behind).

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/base/fields.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

using test::EngineTest;
using test::kFrame;

// Reads one required number, two optional fields and one object reference,
// and writes its hooks to the debug log.
class Linker : public Behaviour {
public:
    const char* class_name() const override { return "Linker"; }
    // A missing "speed" fails the load, while the other fields fall back: count to 3, label to
    // "none", buddy to an empty reference. get_ref is given the member itself because the named
    // object may stand further down the file.
    void read_fields(const Fields& f) override {
        speed = f.require_float("speed");
        count = f.get_int("count", 3);
        label = f.get_string("label", "none");
        f.get_ref("buddy", buddy);
    }
    // The tests compare these lines word for word, so the text is part of their contract. update
    // only counts, which keeps frames from adding lines to the log.
    void awake() override { write_log("awake " + object().name()); }
    void start() override { write_log("start " + object().name()); }
    void update() override { ++updates; }
    void on_destroy() override { write_log("destroy " + object().name()); }

    float speed = 0;
    int count = 0;
    std::string label;
    ObjectRef buddy;
    // Goes up by one for each frame in which the behaviour is enabled, the frame of its start
    // included.
    int updates = 0;
};

class SceneLoader : public EngineTest {
protected:
    // The class must be registered before any load, since a scene naming a class the registry
    // lacks is refused.
    SceneLoader() { registry.add<Linker>("Linker"); }

    // A scene whose objects must survive any failed load.
    void load_old_scene() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the load error
        // is printed here.
        ASSERT_TRUE(load_fixture("old", R"({"objects": [
            {"name": "keeper", "behaviours": [{"class": "Linker", "speed": 1}]}]})"))
            << engine.last_load_error();
        // The frame lets keeper's start run, and the clear then drops its awake and start lines.
        // What the log holds afterwards comes from the load under test.
        frames(1);
        log.clear();
    }
};

TEST_F(SceneLoader, BuildsNestedObjectsWithTagsTransformsComponentsAndBehaviours) {
    ASSERT_TRUE(load_fixture("full", R"({"objects": [
        {"name": "crane", "tag": "machine", "position": [2, 1], "rotation": 90, "scale": 2,
         "sprite": {"image": "crane", "size": [3, 2], "color": [1, 0.5, 0.25, 1.5], "order": 7},
         "collider": {"kind": "3d", "size": [3, 2], "trigger": true, "enabled": false},
         "children": [
            {"name": "hook", "position": [1, 0, 0.5],
             "children": [{"name": "cable", "tag": "rope", "active": false}]}]},
        {"name": "driver",
         "behaviours": [{"class": "Linker", "speed": 2.5, "count": 4, "label": "x", "buddy": "later"},
                        {"class": "Linker", "speed": 1, "enabled": false}]},
        {"name": "later", "ui_button": {"size": [2, 1], "target": "driver", "op": "go"}}
    ]})")) << engine.last_load_error();

    GameObject* crane = engine.find("crane");
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(crane->tag(), "machine");
    // A single number for "scale" counts for all three axes, z included, which the depth of the
    // hook below depends on.
    EXPECT_EQ(crane->local_scale(), (Vec3{2, 2, 2}));
    EXPECT_FLOAT_EQ(crane->euler().z, 90);
    const Sprite& s = crane->sprite();
    EXPECT_EQ(s.order, 7);
    EXPECT_FLOAT_EQ(s.color.a, 1.5f) << "stored unclamped";
    EXPECT_EQ(s.size.x, 3);
    const Collider& c = crane->collider();
    EXPECT_EQ(c.kind, ColliderKind::Box3D);
    EXPECT_TRUE(c.trigger);
    EXPECT_FALSE(c.enabled);
    EXPECT_FLOAT_EQ(c.size.z, 1) << "a 3D box given two sizes gets depth 1";

    // Children in file order, local transforms composed with the parent's.
    ASSERT_EQ(crane->child_count(), 1u);
    GameObject* hook = crane->child(0);
    EXPECT_EQ(hook->name(), "hook");
    // The hook's local (1, 0, 0.5) is doubled to (2, 0, 1), turned a quarter to (0, 2, 1) and
    // moved by the crane's (2, 1, 0), which gives (2, 3, 1). The crane's two-number position
    // leaves its z at 0.
    Vec3 w = hook->position();
    EXPECT_NEAR(w.x, 2, 1e-5f);
    EXPECT_NEAR(w.y, 3, 1e-5f);
    EXPECT_NEAR(w.z, 1, 1e-5f);
    GameObject* cable = engine.find("cable");
    ASSERT_NE(cable, nullptr) << "an inactive object is still found by name";
    EXPECT_EQ(cable->parent(), hook);
    EXPECT_FALSE(cable->active_self());
    EXPECT_EQ(engine.find_with_tag("rope"), nullptr) << "tag lookup sees active objects only";

    GameObject* driver = engine.find("driver");
    // Fatal on purpose: the two lines below index the list and cast without a check, relying on
    // behaviours being kept in file order.
    ASSERT_EQ(driver->behaviours().size(), 2u);
    auto* on = static_cast<Linker*>(driver->behaviours()[0].get());
    auto* off = static_cast<Linker*>(driver->behaviours()[1].get());
    EXPECT_FLOAT_EQ(on->speed, 2.5f);
    EXPECT_EQ(on->count, 4);
    EXPECT_EQ(on->label, "x");
    EXPECT_EQ(on->buddy.get(), engine.find("later")) << "a reference to an object further down the file";
    EXPECT_EQ(off->count, 3) << "defaults apply";
    EXPECT_EQ(off->label, "none");
    EXPECT_FALSE(off->buddy);

    EXPECT_EQ(engine.find("later")->ui_button().op, "go");

    // "enabled": false: awake runs, start and update wait for the enable.
    frames(2);
    // Start and the first update fall in the same frame, so two frames give two updates and not
    // one.
    EXPECT_EQ(on->updates, 2);
    EXPECT_EQ(off->updates, 0);
    EXPECT_FALSE(off->started());
    // Both behaviours sit on the driver and log the same name, so the counts tell them apart: two
    // awakes, but one start, as the disabled one is still waiting.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "awake driver"), 2);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "start driver"), 1);
    // The late enable is picked up by the very next frame, which runs both the start held back
    // until now and one update.
    off->set_enabled(true);
    frames(1);
    EXPECT_TRUE(off->started());
    EXPECT_EQ(off->updates, 1);
}

TEST_F(SceneLoader, EveryObjectExistsBeforeTheFirstAwake) {
    // Each awake logs; the reference of the first object resolves to the last.
    ASSERT_TRUE(load_fixture("order", R"({"objects": [
        {"name": "a", "behaviours": [{"class": "Linker", "speed": 1, "buddy": "c"}]},
        {"name": "b", "behaviours": [{"class": "Linker", "speed": 1}]},
        {"name": "c", "behaviours": [{"class": "Linker", "speed": 1}]}]})"));
    // The whole log is compared, so a start line, a missing awake or any order other than that of
    // the file would fail.
    std::vector<std::string> want{"awake a", "awake b", "awake c"};
    EXPECT_EQ(log.lines(), want) << "nothing starts during the load";
    auto* a = static_cast<Linker*>(engine.find("a")->behaviours()[0].get());
    EXPECT_EQ(a->buddy.get(), engine.find("c"));
}

TEST_F(SceneLoader, LoadingAnotherSceneDiscardsTheOldOneExceptSurvivors) {
    load_old_scene();
    GameObject& survivor = engine.create_object("survivor");
    // Only the parent is marked; its child is created afterwards and is never marked itself.
    survivor.keep_across_scenes();
    engine.create_object("child of survivor", &survivor);
    ASSERT_TRUE(load_fixture("next", R"({"objects": [{"name": "fresh"}]})"));
    EXPECT_EQ(engine.scene_name(), "next");
    EXPECT_EQ(engine.find("keeper"), nullptr);
    // load_old_scene has emptied the log, so this line can only have been written since, while the
    // old scene was being replaced.
    EXPECT_TRUE(log.contains("destroy keeper")) << "the old scene's behaviours hear their end";
    EXPECT_NE(engine.find("fresh"), nullptr);
    EXPECT_NE(engine.find("survivor"), nullptr);
    EXPECT_NE(engine.find("child of survivor"), nullptr) << "children of a survivor survive with it";
}

TEST_F(SceneLoader, ARequestedSceneLoadsAtTheEndOfTheFrame) {
    write_fixture_file("old.json", R"({"objects": [{"name": "keeper", "behaviours": [{"class": "Linker", "speed": 1}]}]})");
    write_fixture_file("demo.json", R"({"objects": [{"name": "box", "collider": {"size": [1, 1]}}]})");
    // This test steps an engine of its own, so both scenes must lie as files in the fixture
    // folder, to which the copied config points. It shares the fixture's registry, without which
    // "Linker" would be unknown.
    EngineConfig fixture = config();
    fixture.data_dir = fixture_dir();
    Engine e(fixture, log, settings, registry);
    ASSERT_TRUE(e.load_scene_now("old")) << e.last_load_error();
    e.step(kFrame);
    // The request only takes note of the name. The old scene and its objects stay in place, and
    // pointers to them stay good, until the next step reaches its end; load_scene_now above swaps
    // at once.
    e.load_scene("demo");
    EXPECT_EQ(e.scene_name(), "old");
    EXPECT_NE(e.find("keeper"), nullptr);
    e.step(kFrame);
    EXPECT_EQ(e.scene_name(), "demo");
    EXPECT_EQ(e.find("keeper"), nullptr);
    EXPECT_NE(e.find("box"), nullptr);
}

struct BadScene {
    const char* what;
    const char* json;
    const char* object;   // the object the message must name ("" for a file-level error)
    const char* detail;   // and what it must say
};

// Each row holds one mistake in a scene that is otherwise sound, so the message can be pinned to
// it. The limits are worked out so: borders of 0.6 and 0.6 add up to 1.2 on an image 1 wide; 1e39
// fits a double but not a float, which ends near 3.4e38, so the object can still be named, while
// 1e99999 already fails in the parser and names none; 2147483648 is one more than the largest
// 32-bit int. Objects and children without a name are counted from 1.
const BadScene kBadScenes[] = {
    {"sliced sprite without its image size", R"({"objects": [{"name": "a", "sprite": {"sliced": {"border": [0, 0, 0, 0]}}}]})",
     "a", "needs \"image_size\" and \"border\""},
    {"sliced sprite border wider than its image",
     R"({"objects": [{"name": "a", "sprite": {"sliced": {"image_size": [1, 2], "border": [0.6, 0, 0.6, 0]}}}]})", "a",
     "must fit inside"},
    {"sliced sprite with a negative border",
     R"({"objects": [{"name": "a", "sprite": {"sliced": {"image_size": [1, 2], "border": [0, -0.1, 0, 0]}}}]})", "a",
     "must be 0 or more"},
    {"sliced and tiled at once",
     R"({"objects": [{"name": "a", "sprite": {"tiled": true, "sliced": {"image_size": [1, 1], "border": [0, 0, 0, 0]}}}]})",
     "a", "takes no \"clip\" or \"tiled\""},
    {"malformed JSON", R"({"objects": [ {"name": "a"} )", "", "malformed JSON"},
    {"not an object", R"([1, 2])", "", "one JSON object"},
    {"unknown top-level key", R"({"objects": [], "objetcs": []})", "", "unknown key \"objetcs\""},
    {"unknown object key", R"({"objects": [{"name": "a", "colour": [1, 1, 1]}]})", "a", "unknown object key \"colour\""},
    {"unknown component key", R"({"objects": [{"name": "a", "sprite": {"colour": [1, 1, 1]}}]})", "a",
     "unknown sprite key \"colour\""},
    {"unknown behaviour class", R"({"objects": [{"name": "a", "behaviours": [{"class": "Nope"}]}]})", "a",
     "unknown behaviour class \"Nope\""},
    {"behaviour without a class", R"({"objects": [{"name": "a", "behaviours": [{"speed": 1}]}]})", "a",
     "lacks its \"class\""},
    {"missing required field", R"({"objects": [{"name": "a", "behaviours": [{"class": "Linker"}]}]})", "a",
     "missing required field \"speed\""},
    {"behaviour field of the wrong type",
     R"({"objects": [{"name": "a", "behaviours": [{"class": "Linker", "speed": "fast"}]}]})", "a",
     "field \"speed\" must be a number"},
    {"object field of the wrong type", R"({"objects": [{"name": "a", "position": "left"}]})", "a",
     "\"position\" must be an array"},
    {"component field of the wrong type", R"({"objects": [{"name": "a", "collider": {"trigger": 1}}]})", "a",
     "\"collider.trigger\" must be true or false"},
    {"\"enabled\" of the wrong type",
     R"({"objects": [{"name": "a", "behaviours": [{"class": "Linker", "speed": 1, "enabled": "no"}]}]})", "a",
     "\"enabled\" must be true or false"},
    {"reference to an absent object",
     R"({"objects": [{"name": "a", "behaviours": [{"class": "Linker", "speed": 1, "buddy": "ghost"}]}]})", "a",
     "\"ghost\""},
    {"ui_button target absent", R"({"objects": [{"name": "a", "ui_button": {"target": "ghost", "op": "go"}}]})", "a",
     "ui_button target \"ghost\""},
    {"error deep in a child",
     R"({"objects": [{"name": "a", "children": [{"name": "b", "children": [{"name": "c", "scale": "big"}]}]}]})",
     "c", "\"scale\" must be an array"},
    {"child without a name", R"({"objects": [{"name": "a", "children": [{"name": "b"}, {"tag": "x"}]}]})", "a",
     "child 2 lacks a \"name\""},
    {"object without a name", R"({"objects": [{"name": "a"}, {"name": ""}]})", "", "object 2 of \"objects\" lacks"},
    {"a number past what can be read", R"({"objects": [{"name": "a", "position": [1e99999, 0]}]})", "",
     "malformed JSON"},
    {"a number too large for a float", R"({"objects": [{"name": "a", "position": [1e39, 0]}]})", "a",
     "\"position\" is out of range: 1e+39"},
    {"a scale too large for a float", R"({"objects": [{"name": "a", "scale": -1e39}]})", "a",
     "\"scale\" is out of range: -1e+39"},
    {"a sorting order past 2^31", R"({"objects": [{"name": "a", "sprite": {"order": 2147483648}}]})", "a",
     "\"sprite.order\" is out of range for an integer: 2147483648"},
    {"a behaviour number too large for a float",
     R"({"objects": [{"name": "a", "behaviours": [{"class": "Linker", "speed": 1e39}]}]})", "a",
     "field \"speed\" is out of range: 1e+39"},
};

TEST_F(SceneLoader, ABadFileIsAClearErrorAndLeavesTheOldSceneRunning) {
    load_old_scene();
    // The pointers are kept across all the failed loads, so the checks below prove that this very
    // object lives on, not that an equal one was rebuilt.
    GameObject* keeper = engine.find("keeper");
    auto* keeper_b = static_cast<Linker*>(keeper->behaviours()[0].get());
    size_t objects = engine.objects().size();
    for (const BadScene& c : kBadScenes) {
        SCOPED_TRACE(c.what);
        // Emptied for every row, since the check below allows exactly one line.
        log.clear();
        EXPECT_FALSE(load_fixture("bad", c.json));
        const std::string& err = engine.last_load_error();
        EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
        // File-level errors have no object to name, and their rows leave it empty.
        if (*c.object) {
            EXPECT_NE(err.find(std::string("object \"") + c.object + "\""), std::string::npos) << err;
        }
        EXPECT_NE(err.find(c.detail), std::string::npos) << err;
        // Fatal because the next line reads the first entry. Linker logs its awake, so a behaviour
        // woken before the load was given up would show as a second line.
        ASSERT_EQ(log.lines().size(), 1u) << "one error line, and no hook of the bad file ran";
        EXPECT_EQ(log.lines()[0], "error: " + err);

        EXPECT_EQ(engine.scene_name(), "old");
        EXPECT_EQ(engine.objects().size(), objects) << "nothing of the bad file is left";
        // Nearly all rows call their first object "a", which makes it the one to look for when
        // checking for leftovers.
        EXPECT_EQ(engine.find("a"), nullptr);
        EXPECT_EQ(engine.find("keeper"), keeper);
        EXPECT_EQ(keeper->behaviours().size(), 1u);
    }
    // Read after the last failed load, so that the one frame must account for exactly one more
    // update.
    int before = keeper_b->updates;
    frames(1);
    EXPECT_EQ(keeper_b->updates, before + 1) << "the old scene goes on";
}

TEST_F(SceneLoader, AFileNestedTooDeepIsAnErrorNotAStackOverflow) {
    load_old_scene();
    // Both texts are well formed, every bracket closed, so the depth is the only thing to complain
    // about. This one nests 10000 objects through "children", each level opened by an object and
    // an array and closed by "]}"; the last "]}" closes the file.
    std::string deep_children = R"({"objects": [)";
    for (int i = 0; i < 10000; ++i) deep_children += R"({"name": "c)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < 10000; ++i) deep_children += "]}";
    deep_children += "]}";
    // Here the depth lies in a value, 100000 arrays in a field that Linker does not read. The
    // limit therefore has to hold for the JSON as a whole and not just for the walk through child
    // objects.
    std::string deep_field = R"({"objects": [{"name": "a", "behaviours": [{"class": "Linker", "speed": 1, "x": )" +
                             std::string(100000, '[') + std::string(100000, ']') + "}]}]}";
    // Pointers, because a braced list of strings would copy both long texts.
    for (const std::string* json : {&deep_children, &deep_field}) {
        EXPECT_FALSE(load_fixture("deep", *json));
        EXPECT_NE(engine.last_load_error().find("nested more than"), std::string::npos) << engine.last_load_error();
        EXPECT_EQ(engine.scene_name(), "old");
    }
}

TEST_F(SceneLoader, ASlicedSpriteKeepsItsImageSizeAndBorders) {
    // Borders may fill the image exactly: the first and third add up to 0.5 + 0.75 = 1.25, the
    // full image width. All four differ, so two swapped sides would be noticed.
    ASSERT_TRUE(load_fixture("sliced", R"({"objects": [
        {"name": "panel", "sprite": {"image": "p", "size": [12, 8],
                                     "sliced": {"image_size": [1.25, 2.5], "border": [0.5, 0.25, 0.75, 1.5]}}},
        {"name": "plain", "sprite": {"image": "p"}}]})"))
        << engine.last_load_error();
    // get gives a null pointer when the component is absent, hence the fatal check before the
    // first use.
    const Sprite* s = engine.find("panel")->get<Sprite>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->sliced);
    EXPECT_FLOAT_EQ(s->slice_image.x, 1.25f);
    EXPECT_FLOAT_EQ(s->slice_image.y, 2.5f);
    // Copied into vectors because a plain array would be compared by address. Exact equality is
    // fine here, since these fractions have exact binary forms.
    EXPECT_EQ(std::vector<float>(s->border, s->border + 4), (std::vector<float>{0.5f, 0.25f, 0.75f, 1.5f}));
    EXPECT_FALSE(engine.find("plain")->get<Sprite>()->sliced);
}

TEST_F(SceneLoader, AMissingSceneFileIsAnErrorNamingIt) {
    load_old_scene();
    // The caller gives the bare scene name and the loader adds ".json", which is why the message
    // is searched for the full file name.
    EXPECT_FALSE(engine.load_scene_now("no_such_scene"));
    EXPECT_NE(engine.last_load_error().find("no_such_scene.json"), std::string::npos) << engine.last_load_error();
    EXPECT_EQ(engine.scene_name(), "old");
}

}  // namespace
}  // namespace sc

namespace sc {
namespace {

// The objects every play scene shares, with values the scene gives.
constexpr const char* kShared = R"({
  "defaults": {"camera": "Main Camera", "label": "plain"},
  "objects": [
    {"name": "particles", "parent": "$camera", "position": [0, 1, 10],
     "children": [{"name": "greet1", "audio": {}}]},
    {"name": "Arrow", "position": "$arrow", "sprite": {"order": 150},
     "behaviours": [{"class": "Linker", "speed": 1, "label": "$label", "buddy": "$scene"}]},
    {"name": "next", "position": [4, 1, 0], "sprite": {},
     "behaviours": [{"class": "Linker", "speed": 2, "label": "$label"}]}
  ]})";

TEST_F(SceneLoader, AnIncludedFileBringsItsObjectsWithTheValuesTheSceneGives) {
    // The shared file has to be on disk before the scene is loaded, as the include is read during
    // that load.
    write_fixture_file("shared/play.json", kShared);
    ASSERT_TRUE(load_fixture("play", R"({
        "include": {"file": "shared/play.json", "with": {"scene": "stage", "arrow": [-7, 2, 0], "label": "given"}},
        "objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [-6, -1, -10], "camera": {"size": 5}},
          {"name": "stage"}
        ]})")) << engine.last_load_error();

    GameObject* particles = engine.find("particles");
    ASSERT_NE(particles, nullptr);
    // "camera" is not among the given values, so the default "Main Camera" applies. The parent
    // stands in the including file, which means parents are looked up across both files.
    EXPECT_EQ(particles->parent(), engine.find("Main Camera"));
    // The local (0, 1, 10) is added to the camera's (-6, -1, -10). The sums are whole numbers, so
    // they can be compared exactly.
    EXPECT_EQ(particles->position(), (Vec3{-6, 0, 0}));
    EXPECT_NE(engine.find("greet1"), nullptr);
    GameObject* arrow = engine.find("Arrow");
    ASSERT_NE(arrow, nullptr);
    // A placeholder stands for any JSON value, here a whole array, and is not limited to text.
    EXPECT_EQ(arrow->position(), (Vec3{-7, 2, 0}));
    auto* linker = static_cast<Linker*>(arrow->behaviours()[0].get());
    // The scene's own value wins over the default "plain", and the object "next" below shows that
    // it reaches every place that uses the same placeholder.
    EXPECT_EQ(linker->label, "given");
    // "$scene" is replaced before references are resolved, so the included arrow ends up pointing
    // at an object of the including file.
    EXPECT_EQ(linker->buddy.get(), engine.find("stage"));
    EXPECT_EQ(static_cast<Linker*>(engine.find("next")->behaviours()[0].get())->label, "given");

    // Without "with", a file whose values all have defaults is included by name.
    write_fixture_file("shared/plain.json", R"({"defaults": {"where": [1, 2]},
        "objects": [{"name": "click", "position": "$where", "audio": {}}]})");
    // The short form, a bare path, will do only when no placeholder is left without a default.
    ASSERT_TRUE(load_fixture("plain", R"({"include": "shared/plain.json", "objects": [{"name": "stage"}]})"))
        << engine.last_load_error();
    ASSERT_NE(engine.find("click"), nullptr);
    EXPECT_EQ(engine.find("click")->position(), (Vec3{1, 2, 0}));
}

TEST_F(SceneLoader, ABadIncludeIsAnErrorNamingTheFiles) {
    // These files are written once and shared by all cases; the cases differ only in the scene
    // that includes them.
    write_fixture_file("shared/play.json", kShared);
    write_fixture_file("shared/nested.json", R"({"include": "shared/play.json", "objects": []})");
    write_fixture_file("shared/plain.json", R"({"objects": [{"name": "click"}]})");
    const std::string shared = "shared/play.json";
    // The fragments are looked for one by one, so the words between them may change without
    // breaking a case.
    struct Case {
        const char* what;
        std::string json;
        std::vector<std::string> said;  // each appears in the error
    };
    // Pieces that are valid by themselves, so that a case using them fails for its own mistake.
    // "scene" names the camera because the arrow's buddy needs an object that exists.
    const std::string camera = R"({"name": "Main Camera", "camera": {}})";
    const std::string with = R"("with": {"scene": "Main Camera", "arrow": [0, 0]})";
    // Some rows also fix which check speaks first. In the missing parent case "x" names no object
    // either, but the parent is what must be reported. "../play.json" and "shared/play.txt" were
    // never written, yet the complaint is about the path, so the name is judged before the file is
    // read. An error inside an included file names that file, as nested.json shows.
    const Case cases[] = {
        {"a name in both files",
         R"({"include": {"file": "shared/play.json", )" + with + R"(}, "objects": [)" + camera +
             R"(, {"name": "box", "children": [{"name": "greet1"}]}]})",
         {"bad.json", shared, "object \"greet1\" is defined both here and in"}},
        {"a value the file needs and nobody gives",
         R"({"include": {"file": "shared/play.json", "with": {"scene": "Main Camera"}}, "objects": [)" + camera + "]}",
         {"bad.json", shared, "\"$arrow\" is given neither by"}},
        {"a value the file does not use",
         R"({"include": {"file": "shared/play.json", "with": {"scene": "Main Camera", "arrow": [0, 0], "colour": 1}},
            "objects": [)" + camera + "]}",
         {"bad.json", shared, "gives \"colour\""}},
        {"a parent the scene lacks",
         R"({"include": {"file": "shared/play.json", "with": {"scene": "x", "arrow": [0, 0], "camera": "Cam"}},
            "objects": [)" + camera + "]}",
         {"bad.json", shared, "object \"particles\"", "\"parent\" names \"Cam\""}},
        {"a file outside the scenes folder", R"({"include": "../play.json", "objects": []})",
         {"bad.json", "inside the scenes folder"}},
        {"a file that is not JSON by name", R"({"include": "shared/play.txt", "objects": []})",
         {"bad.json", "must name a .json file"}},
        {"an include of an include", R"({"include": "shared/nested.json", "objects": []})",
         {"nested.json", "cannot include another"}},
        {"a missing file", R"({"include": "shared/none.json", "objects": []})", {"none.json", "cannot be read"}},
        {"an include key misspelt", R"({"include": {"file": "shared/plain.json", "width": {}}, "objects": []})",
         {"bad.json", "unknown include key \"width\""}},
    };
    load_old_scene();
    // Counted after the old scene is up and compared after every case, so that objects left over
    // from either file would show even under an unexpected name.
    size_t objects = engine.objects().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(load_fixture("bad", c.json));
        const std::string& err = engine.last_load_error();
        for (const std::string& s : c.said) EXPECT_NE(err.find(s), std::string::npos) << err;
        EXPECT_EQ(engine.scene_name(), "old");
        EXPECT_EQ(engine.objects().size(), objects) << "nothing of either file is left";
    }
}

}  // namespace
}  // namespace sc

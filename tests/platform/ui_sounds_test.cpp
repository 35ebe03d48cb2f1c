// The engine's own sounds: a press on what cannot be used now is answered
// "not yet", one that something takes is not; and an item carried away that
// goes back home is heard going.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui_sounds.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

// Takes a press on its object while enabled, as a button or a draggable item does.
class Taker : public Behaviour {
public:
    const char* class_name() const override { return "Taker"; }
    // Stays true even while the behaviour is switched off, so the "locked" object is answered "not
    // yet" only if the engine looks at the enabled flag as well.
    bool takes_press() const override { return true; }
};

// The row at y 0 stands two units apart with sizes of 1, so a tap on one centre touches no
// neighbour. The positions are repeated in the test's case table: move an object here and its case
// has to move too.
std::string scene_json() {
    return R"({"objects": [
  {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5}},
  {"name": "rod", "position": [-6, 0, 0], "collider": {"size": [1, 1]}},
  {"name": "pot", "position": [-4, 0, 0], "collider": {"size": [1, 1], "scene_press": true}},
  {"name": "locked", "position": [-2, 0, 0], "collider": {"size": [1, 1]},
   "behaviours": [{"class": "Taker", "enabled": false}]},
  {"name": "open", "position": [0, 0, 0], "collider": {"size": [1, 1]}, "behaviours": [{"class": "Taker"}]},
  {"name": "greyed", "position": [2, 0, 0], "ui_button": {"size": [1, 1], "interactable": false}},
  {"name": "live", "position": [4, 0, 0], "ui_button": {"size": [1, 1]}},
  {"name": "zone", "position": [6, 0, 0], "collider": {"size": [1, 1], "trigger": true}},
  {"name": "item", "position": [0, -3, 0], "collider": {"size": [1, 1]}, "behaviours": [{"class": "Taker"}]}
]})";
}

class UiSoundsTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Registered before the load, because the scene names this class in its behaviours.
        registry.add<Taker>("Taker");
        ASSERT_TRUE(load_fixture("answers", scene_json())) << engine.last_load_error();
        frames(1);
    }
    Vec2 screen(Vec3 world) {
        Vec3 s = engine.world_to_screen(world);
        return {s.x, s.y};
    }
    // The engine's own sounds asked for since the last look.
    std::vector<std::string> asked() {
        std::vector<std::string> out;
        // Numbers tell new requests from old ones: with seen_ at 2 and requests 1 to 3 still kept,
        // only the third is returned. A second look straight after gives an empty list.
        for (const auto& r : engine.ui_sounds().recent())
            if (r.number > seen_) out.push_back(r.clip);
        seen_ = engine.ui_sounds().last_number();
        return out;
    }
    void tap(Vec3 world) {
        // The press and the release each get a frame of their own, and the tap ends released, so
        // the next one starts as a fresh press.
        engine.input().press(screen(world));
        frames(1);
        engine.input().release();
        frames(1);
    }
    // Numbering starts at 1, so 0 lets the very first request through.
    uint64_t seen_ = 0;
};

TEST_F(UiSoundsTest, APressOnWhatCannotBeUsedNowIsAnsweredNotYet) {
    using Said = std::vector<std::string>;
    const struct {
        const char* what;
        Vec3 at;
        Said heard;
    } kCases[] = {
        {"an item not offered yet (a collider nothing takes)", {-6, 0, 0}, {kNotYetSound}},
        {"a collider the scene script tests itself", {-4, 0, 0}, {}},
        {"a disabled button (a locked job)", {-2, 0, 0}, {kNotYetSound}},
        {"an enabled button", {0, 0, 0}, {}},
        {"a UI button that is not interactable", {2, 0, 0}, {kNotYetSound}},
        {"an interactable UI button", {4, 0, 0}, {}},
        {"a drop zone (the mixer before it is ready)", {6, 0, 0}, {kNotYetSound}},
        {"the empty sky", {6, 4, 0}, {}},
        {"a draggable item", {0, -3, 0}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        tap(c.at);
        // Compares the whole list, so a sound asked for twice fails too. Looking once per case
        // also keeps one case's sounds out of the next.
        EXPECT_EQ(asked(), c.heard);
    }
}

TEST_F(UiSoundsTest, OnlyTheLastFewRequestsAreKeptNumberedInOrder) {
    UiSounds s;
    // The last turn has i = 39, which is odd, so request 40 is kNotYetSound.
    for (int i = 0; i < 40; ++i) s.play(i % 2 ? kNotYetSound : kReturnHomeSound);
    EXPECT_EQ(s.last_number(), 40u);
    // Stops the test here if nothing was kept, since back() needs an element.
    ASSERT_FALSE(s.recent().empty());
    EXPECT_LE(s.recent().size(), 16u);
    EXPECT_EQ(s.recent().back().number, 40u);
    EXPECT_EQ(s.recent().back().clip, kNotYetSound);
    // Steps of exactly one mean that only the oldest are dropped: were 16 kept, they would be 25
    // to 40.
    for (size_t i = 1; i < s.recent().size(); ++i) EXPECT_EQ(s.recent()[i].number, s.recent()[i - 1].number + 1);
}

}  // namespace
}  // namespace sc

// What a frame draws and in which order: sorting order decides what is in
// front, ties keep creation order, and colours are clamped only when drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/window/draw_list.hpp"
#include "platform/window/rgba8.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

class DrawListTest : public test::EngineTest {
protected:
    GameObject& sprite(const char* name, int order, Color c = {1, 1, 1, 1}) {
        GameObject& o = engine.create_object(name);
        Sprite& s = o.add<Sprite>();
        s.order = order;
        s.color = c;
        return o;
    }
    std::vector<std::string> drawn() {
        DrawList list;
        list.build(engine);
        std::vector<std::string> names;
        for (const DrawItem& i : list.items()) {
            const char* kind = i.kind == DrawItem::Kind::Sprite ? "" : i.kind == DrawItem::Kind::Text ? ":text" : ":fx";
            names.push_back(i.object->name() + kind);
        }
        return names;
    }
};

TEST_F(DrawListTest, HigherSortingOrderIsDrawnLaterAndTiesKeepCreationOrder) {
    sprite("front", 100);
    sprite("back", -5);
    sprite("mid_a", 3);
    sprite("mid_b", 3);
    GameObject& label = sprite("label", 0);
    label.add<Text>() = Text{"hi", 0.5f, {0, 0, 0, 1}, 101, 0};
    label.add<ParticleSystem>().order = 3;
    EXPECT_EQ(drawn(), (std::vector<std::string>{"back", "label", "mid_a", "mid_b", "label:fx", "front", "label:text"}));
}

TEST_F(DrawListTest, LeavesOutWhatCannotBeSeen) {
    sprite("shown", 0);
    sprite("faded", 0, {1, 1, 1, 0});
    sprite("below_zero", 0, {1, 1, 1, -0.5f});   // alpha stepped past zero still hides
    sprite("above_one", 0, {1, 1, 1, 1.7f});     // and past one still shows
    GameObject& parent = sprite("parent", 0);
    parent.set_active(false);
    GameObject& child = sprite("child", 0);
    child.set_parent(&parent);
    sprite("gone", 0).destroy();
    sprite("disabled", 0).sprite().enabled = false;
    GameObject& empty = engine.create_object("empty_text");
    empty.add<Text>();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"shown", "above_one"}));
}

TEST(Rgba8, ClampsStoredColoursOnlyWhenDrawn) {
    struct Case {
        float v;
        uint8_t byte;
    } cases[] = {{0, 0}, {1, 255}, {0.5f, 128}, {1.7f, 255}, {-0.2f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        Rgba8 k = Rgba8::from({c.v, c.v, c.v, c.v});
        EXPECT_EQ(k.r, c.byte);
        EXPECT_EQ(k.a, c.byte);
    }
    // A product of two colours is of the clamped values: 2 x 0.5 draws as 0.5, not 1.
    EXPECT_EQ(Rgba8::times({2, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}).r, 128);
}

}  // namespace
}  // namespace sc

// Every shipped scene builds the same objects whichever reader reads its
// files: the plain reader, or nlohmann's parser (which the loader takes for
// any file the plain reader leaves, here each file behind a byte-order mark).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "ads/zelo_ads_manager.hpp"
#include "app/game.hpp"
#include "core/game_manager.hpp"
#include "platform/base/json_tree.hpp"
#include "platform/engine/behaviour.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/game_object.hpp"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

// Every value a scene file gives, object by object in creation order; floats bit for bit.
class SceneDescription {
public:
    // Blocks follow the order of engine.objects(), so objects that come in another order show up
    // as different text.
    explicit SceneDescription(const Engine& engine) {
        for (const auto& o : engine.objects()) object(*o);
    }
    const std::string& text() const { return out_; }

private:
    // %a prints in hexadecimal and the widening to double is exact, so equal text means an equal
    // float: 1.5 becomes " 0x1.8p+0", while 0 and -0 stay apart. A decimal format with few digits
    // could hide a difference in the last bit.
    void f(float v) {
        char b[32];
        std::snprintf(b, sizeof b, " %a", double(v));
        out_ += b;
    }
    void v3(Vec3 v) { f(v.x), f(v.y), f(v.z); }
    void c4(Color c) { f(c.r), f(c.g), f(c.b), f(c.a); }
    // The quotes keep an empty string visible as a field of its own, so a missing name cannot
    // blend into its neighbours.
    void s(const std::string& t) { out_ += " \"" + t + "\""; }
    void i(long long n) { out_ += " " + std::to_string(n); }
    void line(const char* what) { out_ += std::string("\n  ") + what; }

    void object(const GameObject& o) {
        out_ += "\nobject";
        // The comma operator runs these calls from left to right, so the fields come out in the
        // written order. A parent is given by its name, with "-" for an object at the root.
        s(o.name()), s(o.tag()), i(o.active_self()), s(o.parent() ? o.parent()->name() : "-");
        i(long(o.children().size()));
        v3(o.local_position()), v3(o.local_euler()), v3(o.local_scale());
        // A component the object lacks writes nothing at all, so one that only one reader creates
        // adds a line to one text and breaks the equality.
        if (const Sprite* p = o.get<Sprite>()) {
            line("sprite"), i(p->enabled), s(p->image), f(p->size.x), f(p->size.y), c4(p->color), i(p->order);
            s(p->material), i(p->clipped), f(p->clip.x), f(p->clip.y), f(p->clip.w), f(p->clip.h), i(p->tiled);
            f(p->tile.x), f(p->tile.y), i(p->sliced), f(p->slice_image.x), f(p->slice_image.y);
            for (float b : p->border) f(b);
            for (const std::string& n : p->collection) s(n);
        }
        if (const SpriteAnimation* p = o.get<SpriteAnimation>())
            for (const auto& c : p->clips) {
                line("clip"), s(c.name), f(c.fps), i(c.loop);
                for (const std::string& n : c.frames) s(n);
            }
        if (const Collider* p = o.get<Collider>()) {
            line("collider"), i(int(p->kind)), v3(p->center), v3(p->size), i(p->enabled), i(p->trigger);
            i(p->scene_press);
        }
        if (const AudioSource* p = o.get<AudioSource>())
            line("audio"), s(p->clip), f(p->length), i(p->loop), f(p->volume), i(p->play_on_awake);
        if (const ParticleSystem* p = o.get<ParticleSystem>()) {
            line("particles"), s(p->effect), f(p->duration), f(p->lifetime), i(p->loop), i(p->play_on_awake);
            i(p->order), s(p->sound);
        }
        if (const Animator* p = o.get<Animator>()) {
            line("animator"), i(p->enabled);
            for (const auto& st : p->states) {
                line("state"), s(st.name), f(st.length), i(st.loop);
                for (const auto& t : st.tracks) {
                    line("track"), s(t.target), s(t.property);
                    for (const auto& k : t.keys) {
                        f(k.time);
                        for (float x : k.value) f(x);
                    }
                }
                // -99999 stands for an event without an argument, which keeps it apart from an
                // argument of 0.
                for (const auto& e : st.events) line("event"), f(e.time), s(e.op), i(e.arg ? *e.arg : -99999);
            }
        }
        if (const Camera* p = o.get<Camera>()) line("camera"), f(p->ortho_size), c4(p->background);
        if (const UiButton* p = o.get<UiButton>())
            line("ui_button"), f(p->size.x), f(p->size.y), i(p->interactable), s(p->target), s(p->op);
        if (const Text* p = o.get<Text>()) line("text"), s(p->text), f(p->size), c4(p->color), i(p->order), f(p->width);
        // A behaviour adds its class name and enabled flag, in the order the object holds them.
        for (const auto& b : o.behaviours()) line("behaviour"), s(b->class_name()), i(b->enabled());
    }

    std::string out_;
};

// Binary mode keeps the bytes as they are in the file; a file that cannot be opened gives an empty
// string.
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The objects of a scene as loaded from `data_dir`, with the debug log of its load.
std::string loaded(const std::string& data_dir, const std::string& scene) {
    // Both singletons outlive a Game, so they are reset before each load; otherwise the second
    // load could start from what the first one left.
    GameManager::reset_for_tests();
    ZeloAdsManager::reset_for_tests();
    Game game(GameOptions{});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a string.
    EXPECT_TRUE(game.engine.load_scene_now_from(data_dir, scene)) << game.engine.last_load_error();
    std::string lines;
    // The log is part of the result, so a message that only one of the two loads writes also fails
    // the comparison.
    for (const std::string& l : game.log.lines()) lines += l + "\n";
    return SceneDescription(game.engine).text() + "\nlog:\n" + lines;
}

// Works in two passes: first every scene file is copied with a mark in front, then each scene is
// loaded from both trees and the texts are compared.
TEST(SceneReading, EveryShippedSceneBuildsTheSameObjectsWithEitherReader) {
    const fs::path data = Game::default_data_dir();
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const fs::path marked = fs::temp_directory_path() / ("sitecrew-reading-" + std::to_string(::getpid()));
    int scenes = 0;
    for (const auto& e : fs::recursive_directory_iterator(data / "scenes")) {
        if (e.path().extension() != ".json") continue;
        // Taken relative to the data directory, not to "scenes", so data/scenes/a.json lands in
        // marked/scenes/a.json and the copy can serve as a data directory itself.
        fs::path to = marked / fs::relative(e.path(), data);
        fs::create_directories(to.parent_path());
        std::string text = read_text(e.path());
        // If the plain reader refused the original, both loads would use nlohmann's parser and the
        // comparison would show nothing.
        ASSERT_TRUE(JsonTree::read_plain(text)) << e.path();
        // The stream is a temporary, so it is closed and its bytes are written out by the end of
        // this statement, before any load.
        std::ofstream(to, std::ios::binary) << "\xef\xbb\xbf" << text;  // nlohmann skips the mark; the plain reader does not
        ASSERT_FALSE(JsonTree::read_plain("\xef\xbb\xbf" + text));
    }
    // Not recursive, unlike the copying: only files directly in "scenes" are loaded by name, while
    // those in subdirectories are just copied along.
    for (const auto& e : fs::directory_iterator(data / "scenes")) {
        if (e.path().extension() != ".json") continue;
        std::string scene = e.path().stem().string();
        SCOPED_TRACE(scene);
        std::string plain = loaded(data.string(), scene);
        std::string reference = loaded(marked.string(), scene);
        // Two empty descriptions would be equal too, so a minimum length is asked for.
        EXPECT_GT(plain.size(), 200u);
        EXPECT_EQ(plain, reference);
        ++scenes;
    }
    // Keeps the test from passing when the directory yields few scenes or none.
    EXPECT_GT(scenes, 10);
    fs::remove_all(marked);
}

}  // namespace
}  // namespace sc::test

// Texture lifetime: a scene's images load with it and go with it, a missing
// file is asked for once, and no name reaches outside the texture folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/window/texture_cache.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

// Pretends every file in `present` exists; counts loads and releases.
class FakeLoader : public TextureLoader {
public:
    bool load(const std::string& path, Texture& out, std::string* error) override {
        asked.push_back(path);
        // stem() drops the folder and the last extension, so /assets/textures/truck.png is looked
        // up in present as "truck".
        std::string name = std::filesystem::path(path).stem().string();
        if (!present.count(name)) {
            *error = path + ": no such file";
            return false;
        }
        // Ids count up from 1 and are not reused, so each successful load adds an entry of its own
        // to live until release takes it out.
        out = {++next, 4, 4, {}};
        live.insert(out.id);
        return true;
    }
    void release(const Texture& t) override { live.erase(t.id); }

    std::set<std::string> present;
    std::vector<std::string> asked;
    std::set<unsigned> live;
    unsigned next = 0;
};

class TextureCacheTest : public test::EngineTest {
protected:
    FakeLoader loader;
    std::vector<std::string> warnings;
    // Declared last because it uses the two members above: they are built before the cache and
    // destroyed after it.
    TextureCache cache{"/assets", loader, [this](const std::string& w) { warnings.push_back(w); }};
};

// Five different images: "truck" is both the sprite's image and in its collection, but counts
// once.
const char* kYard = R"({"objects": [
  {"name": "truck", "sprite": {"image": "truck", "collection": ["truck", "truck_full"]}},
  {"name": "mixer", "sprite": {"image": "mixer"},
   "animation": {"clips": [{"name": "turn", "frames": ["mixer_1", "mixer_2"]}]}}
]})";
// Shares only "truck" with the yard, so the change of scene keeps one texture, loads menu_bg and
// releases four.
const char* kMenu = R"({"objects": [
  {"name": "bg", "sprite": {"image": "menu_bg"}},
  {"name": "play", "sprite": {"image": "truck"}}
]})";

TEST_F(TextureCacheTest, LoadsTheScenesImagesAndReleasesThemWhenItGoes) {
    loader.present = {"truck", "truck_full", "mixer", "mixer_1", "mixer_2", "menu_bg"};
    ASSERT_TRUE(load_fixture("yard", kYard));
    cache.keep_only(scene_images(engine));
    EXPECT_EQ(cache.loaded_count(), 5u);
    EXPECT_TRUE(cache.is_loaded("mixer_2"));   // animation frames too
    EXPECT_TRUE(cache.is_loaded("truck_full"));   // and the collection
    // Loads take ids no image had; only a release lets an id stand for another.
    EXPECT_EQ(cache.releases(), 0u);

    ASSERT_TRUE(load_fixture("menu", kMenu));
    cache.keep_only(scene_images(engine));
    EXPECT_EQ(cache.loaded_count(), 2u);
    EXPECT_FALSE(cache.is_loaded("mixer"));
    EXPECT_EQ(loader.live.size(), 2u) << "textures of the old scene are given back";
    EXPECT_GT(cache.releases(), 0u);
    // "truck" stayed loaded across the change: it was read once.
    EXPECT_EQ(std::count(loader.asked.begin(), loader.asked.end(), "/assets/textures/truck.png"), 1);

    cache.clear();
    EXPECT_TRUE(loader.live.empty());
}

TEST_F(TextureCacheTest, AsksForAMissingFileOnceAndDrawsAPlaceholder) {
    // present is empty, so the first get fails in the loader and warns. The second is answered
    // from the remembered failure, without another load or warning.
    EXPECT_EQ(cache.get("nothing_here"), nullptr);
    EXPECT_EQ(cache.get("nothing_here"), nullptr);
    EXPECT_EQ(loader.asked.size(), 1u);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(TextureCacheTest, NamesThatCouldLeaveTheFolderNeverReachTheDisk) {
    for (const char* bad : {"../secret", "a/../../b", "/etc/passwd", "x\\y", "name\n", "..", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(cache.path_for(bad), "");
        EXPECT_EQ(cache.get(bad), nullptr);
    }
    // The loader notes a path before it looks for the file, so an empty list shows that no bad
    // name got as far as load.
    EXPECT_TRUE(loader.asked.empty());
    // Spaces, a slash between folders and a dot inside a name are fine; .png is added even after
    // ".v2".
    EXPECT_EQ(cache.path_for("wall pieces/wall1.v2"), "/assets/textures/wall pieces/wall1.v2.png");
}

TEST_F(TextureCacheTest, WithoutAnAssetFolderNothingLoads) {
    // The warning callback can be left out.
    TextureCache none("", loader);
    EXPECT_EQ(none.get("truck"), nullptr);
    EXPECT_TRUE(loader.asked.empty());
}

}  // namespace
}  // namespace sc

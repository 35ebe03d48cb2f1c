// Every scene fills the screen at every shape from 4:3 to 21:9: the frame's
// outermost rows and columns are scene art, never the camera's clear
// colour (painted a marker colour here so that no art can match it), at the
// scene's first camera station and at the stations listed for it below.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window/offscreen_capture.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

namespace fs = std::filesystem;

// Camera stations a scene moves to besides its first (x, y; the camera keeps its z).
const std::map<std::string, std::vector<Vec2>> kStations = {
    {"scene2", {{-9.18f, -3.13f}, {0.09f, -3.13f}, {8.89f, -3.13f}, {9.59f, -2.18f}}},
    {"scene3", {{4.27f, -2.16f}, {8.67f, -2.16f}, {1.36f, 1.83f}, {9.55f, 1.83f}, {2.51f, 3.22f}, {9.55f, 3.22f}}},
    {"scene4", {{8.1f, -1.37f}, {3.97f, 0.75f}, {9.54f, 0.75f}}},
    {"scene5", {{-0.63f, -1.37f}, {8.1f, -1.37f}, {3.97f, 0.75f}, {9.54f, 0.75f}}},
    {"scene6", {{-0.63f, -1.37f}, {8.1f, -1.37f}, {3.97f, 0.75f}}},
};

struct Shape {
    const char* name;
    int w, h;
};
constexpr Shape kShapes[] = {{"4:3", 1440, 1080}, {"16:9", 1920, 1080}, {"21:9", 2520, 1080}};

class FullView : public test::EngineTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        WindowOptions o;
        o.width = 1280;
        o.height = 360;   // pictures as wide as the shape asks at this height
        o.asset_dir = SC_ASSET_DIR;
        std::string error;
        capture = OffscreenCapture::create(o, &error);
        ASSERT_TRUE(capture) << error;
    }

    // Border pixels that show the marker, as "x,y" (at most a few).
    static std::string bare_border(const Image& img) {
        std::ostringstream out;
        int n = 0;
        auto look = [&](int x, int y) {
            const uint8_t* p = img.at(x, y);
            if (p && p[0] > 235 && p[1] < 20 && p[2] > 235 && n++ < 4) out << " " << x << "," << y;
        };
        for (int x = 0; x < img.width; ++x) look(x, 0), look(x, img.height - 1);
        for (int y = 0; y < img.height; ++y) look(0, y), look(img.width - 1, y);
        if (n > 4) out << " and " << n - 4 << " more";
        return out.str();
    }

    std::unique_ptr<OffscreenCapture> capture;
};

TEST_F(FullView, EverySceneFillsTheScreenFrom4to3To21to9) {
    std::vector<std::string> scenes;
    for (auto& f : fs::directory_iterator(SC_SOURCE_DATA_DIR "/scenes"))
        if (f.path().extension() == ".json") scenes.push_back(f.path().stem().string());
    ASSERT_FALSE(scenes.empty());
    std::sort(scenes.begin(), scenes.end());
    fs::path out = fs::path(SC_ASSET_DIR).parent_path() / "shots" / "full_view";
    fs::create_directories(out);
    for (const std::string& name : scenes) {
        ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, name)) << engine.last_load_error();
        seconds(1.5f);
        GameObject* cam = engine.main_camera();
        ASSERT_NE(cam, nullptr) << name;
        cam->get<Camera>()->background = {1, 0, 1, 1};
        std::vector<Vec2> stations{{cam->position().x, cam->position().y}};
        if (auto it = kStations.find(name); it != kStations.end())
            stations.insert(stations.end(), it->second.begin(), it->second.end());
        for (size_t i = 0; i < stations.size(); ++i) {
            cam->set_position({stations[i].x, stations[i].y, cam->position().z});
            for (const Shape& s : kShapes) {
                SCOPED_TRACE(name + " at station " + std::to_string(i) + ", " + s.name);
                engine.set_screen_size(s.w, s.h);
                capture->draw(engine);
                Image img = capture->image();
                ASSERT_EQ(img.height, 360);
                EXPECT_EQ(img.width, 360 * s.w / s.h) << "the picture is the screen's shape, no bars";
                std::string bare = bare_border(img);
                if (!bare.empty()) {
                    std::string file = (out / (name + "_" + std::to_string(i) + "_" + std::to_string(s.w) + ".png")).string();
                    std::string error;
                    img.save_png(file, &error);
                    ADD_FAILURE() << "the clear colour shows at the edge:" << bare << " (" << file << ")";
                }
            }
        }
        engine.set_screen_size(1920, 1080);
    }
}

}  // namespace
}  // namespace sc

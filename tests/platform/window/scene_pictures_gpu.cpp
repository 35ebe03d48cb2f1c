// A scene's first picture is the scene as its start sets it up: the first
// two frames after a scene loads look alike (no building drawn uncoloured
// for one frame and then in the chosen colour), for every scene. And each
// scene comes in from a soft dark veil over its first few tenths of a second;
// a dialog dims the scene behind it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "platform/window/offscreen_capture.hpp"
#include "platform/window/renderer.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

namespace fs = std::filesystem;

// How far apart two pictures are in colour: the share of pixels whose colour
// (in steps of 32 a channel) would have to change to turn one picture's
// colours into the other's, wherever they stand. A camera that has begun to
// move shifts the picture, not its colours.
float colour_change(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return 1;
    std::vector<long> count(512, 0);
    auto bin = [](const uint8_t* p) { return (p[0] >> 5) * 64 + (p[1] >> 5) * 8 + (p[2] >> 5); };
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            ++count[size_t(bin(a.at(x, y)))];
            --count[size_t(bin(b.at(x, y)))];
        }
    long moved = 0;
    for (long c : count) moved += std::abs(c);
    return float(moved) / 2 / float(long(a.width) * a.height);
}

class ScenePictures : public test::EngineTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.asset_dir = SC_ASSET_DIR;
        o.fade_in = false;   // the scenes as they are, without the veil they come in from
        std::string error;
        capture = OffscreenCapture::create(o, &error);
        ASSERT_TRUE(capture) << error;
    }
    std::unique_ptr<OffscreenCapture> capture;
};

TEST_F(ScenePictures, TheFirstTwoFramesOfEverySceneLookAlike) {
    std::vector<std::string> scenes;
    for (auto& f : fs::directory_iterator(SC_SOURCE_DATA_DIR "/scenes"))
        if (f.path().extension() == ".json") scenes.push_back(f.path().stem().string());
    ASSERT_FALSE(scenes.empty());
    std::sort(scenes.begin(), scenes.end());
    settings.set(kBuildingColor, 3);   // a chosen colour the buildings are drawn in
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, "demo")) << engine.last_load_error();
        frames(2);
        engine.load_scene(name);
        frames(1);   // the scene loads at the end of this frame
        ASSERT_EQ(engine.scene_name(), name);
        capture->draw(engine);
        Image first = capture->image();
        frames(1);
        capture->draw(engine);
        Image second = capture->image();
        float share = colour_change(first, second);
        // A scene whose camera moves from its first frame on changes a few
        // hundredths; one drawn before its start had coloured it, 6 to 60.
        EXPECT_LT(share, 0.05f) << "of the picture changed colour between the first two frames";
    }
}

// The mean brightness of a picture, 0..255.
float brightness(const Image& img) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    return float(sum / (double(img.width) * img.height));
}

TEST_F(ScenePictures, ASceneComesInFromTheVeilAndIsItselfOnceTheFadeIsOver) {
    ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, "demo")) << engine.last_load_error();
    frames(2);
    engine.load_scene("scene2");
    frames(1);
    capture->render_options().fade_in = true;
    std::vector<float> seen;
    Image faded;
    for (float t = 0; t <= Renderer::kFadeIn + 0.05f; t += test::kFrame) {
        capture->draw(engine);
        faded = capture->image();
        seen.push_back(brightness(faded));
        frames(1);
    }
    const Color veil = Renderer::kFadeColor;
    EXPECT_NEAR(seen.front(), (veil.r + veil.g + veil.b) / 3 * 255, 2) << "the first frame is the veil";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1] - 0.5f) << "it only lightens, frame " << i;
    capture->render_options().fade_in = false;
    capture->draw(engine);
    Image plain = capture->image();
    capture->render_options().fade_in = true;
    capture->draw(engine);
    EXPECT_EQ(capture->image().rgba, plain.rgba) << "nothing of the veil is left after the fade";
    EXPECT_GT(seen.back(), seen.front() + 60);
    EXPECT_EQ(Renderer::fade_alpha(0), 1.0f);
    EXPECT_EQ(Renderer::fade_alpha(Renderer::kFadeIn), 0.0f);
    EXPECT_GT(Renderer::fade_alpha(Renderer::kFadeIn / 2), 0.0f);
}

// The mean brightness of the picture's outer tenth on the left and on the
// right, where no dialog stands.
float sides_brightness(const Image& img) {
    double sum = 0;
    long n = 0;
    const int band = img.width / 10;
    for (int y = 0; y < img.height; ++y)
        for (int x : {0, 1}) {
            for (int i = 0; i < band; ++i) {
                const uint8_t* p = img.at(x == 0 ? i : img.width - 1 - i, y);
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        }
    return float(sum / double(n));
}

TEST_F(ScenePictures, TheMenusDialogsDimTheSceneBehindThem) {
    struct Case {
        const char* name;
        std::function<void()> open, close;
    };
    auto send = [this](const char* op) {
        ASSERT_TRUE(engine.find("mainmenu")->send(op)) << op;
    };
    const Case cases[] = {
        {"the leave dialog", [&] { engine.input().back_released = true; }, [&] { send("Noo"); }},
        {"the privacy panel", [&] { send("PrivacyPolicy"); }, [&] { send("CloseBtn"); }},
    };
    ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, "mainmenu")) << engine.last_load_error();
    seconds(1.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture->draw(engine);
        float before = sides_brightness(capture->image());
        c.open();
        seconds(1.6f);
        capture->draw(engine);
        float behind = sides_brightness(capture->image());
        EXPECT_LT(behind, before * 0.7f) << "the scene beside the dialog is dimmed (" << before << " to " << behind << ")";
        c.close();
        seconds(1.6f);
        capture->draw(engine);
        EXPECT_NEAR(sides_brightness(capture->image()), before, before * 0.05f) << "and bright again once it is closed";
    }
}

}  // namespace
}  // namespace sc

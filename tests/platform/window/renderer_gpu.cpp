// The renderer on a real GL ES context (SDL's off-screen driver, Mesa's
// software rasteriser): what it draws lands where the engine puts it, in
// front or behind by sorting order, and every scene of the game draws.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "platform/window/offscreen_capture.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

namespace fs = std::filesystem;

struct Px {
    int r, g, b;
};

class RendererTest : public test::EngineTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);   // no display needed
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.asset_dir = SC_ASSET_DIR;
        o.fade_in = false;   // fixtures are drawn the moment they load
        std::string error;
        capture = OffscreenCapture::create(o, &error);
        ASSERT_TRUE(capture) << error;
    }
    // The pixel showing world point (x, y) with the default camera (half height 5 at the origin).
    Px at(float x, float y) {
        int px = int((x / (2 * 5 * 16.0f / 9) + 0.5f) * 1280);
        int py = int((0.5f - y / 10) * 720);
        const uint8_t* p = shot.at(px, py);
        return p ? Px{p[0], p[1], p[2]} : Px{-1, -1, -1};
    }
    void draw() {
        capture->draw(engine);
        shot = capture->image();
        ASSERT_EQ(shot.width, 1280);
        ASSERT_EQ(shot.height, 720);
    }
    // A second capture that draws all of every frame, and `capture` set to
    // draw again only what changed.
    std::unique_ptr<OffscreenCapture> drawing_it_all() {
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.asset_dir = SC_ASSET_DIR;
        std::string error;
        std::unique_ptr<OffscreenCapture> all = OffscreenCapture::create(o, &error);
        EXPECT_TRUE(all) << error;
        if (all) {
            all->render_options().redraw = RenderOptions::Redraw::Whole;
            all->render_options().fade_in = capture->render_options().fade_in;
        }
        capture->render_options().redraw = RenderOptions::Redraw::Changed;
        return all;
    }
    // Draws the frame both ways; fails at `where` unless every pixel is the
    // same (the two pictures saved in the build folder).
    void expect_kept_as_whole(OffscreenCapture& all, const std::string& where) {
        all.draw(engine);
        expect_as_whole(*capture, all.image(), where);
    }
    // Draws the frame with `changed`; fails at `where` unless every pixel is
    // as in `whole`.
    void expect_as_whole(OffscreenCapture& changed, const Image& whole, const std::string& where) {
        changed.draw(engine);
        shot = changed.image();
        ASSERT_EQ(whole.rgba.size(), shot.rgba.size()) << where;
        if (whole.rgba != shot.rgba) {
            fs::path out = fs::path(SC_ASSET_DIR).parent_path() / "shots" / "renderer_test";
            fs::create_directories(out);
            std::string error;
            whole.save_png((out / "redraw_all.png").string(), &error);
            shot.save_png((out / "redraw_changed.png").string(), &error);
            FAIL() << where << ": drawing again what changed differs from drawing it all; pictures in " << out;
        }
    }
    std::unique_ptr<OffscreenCapture> capture;
    Image shot;
};

// Every scene the game ships, by name, in order.
std::vector<std::string> game_scenes() {
    std::vector<std::string> scenes;
    for (auto& f : fs::directory_iterator(SC_SOURCE_DATA_DIR "/scenes"))
        if (f.path().extension() == ".json") scenes.push_back(f.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

#define EXPECT_PX(p, R, G, B)                                     \
    do {                                                          \
        Px q = (p);                                               \
        EXPECT_NEAR(q.r, R, 8) << "g " << q.g << " b " << q.b;    \
        EXPECT_NEAR(q.g, G, 8) << "r " << q.r << " b " << q.b;    \
        EXPECT_NEAR(q.b, B, 8) << "r " << q.r << " g " << q.g;    \
    } while (0)

const char* kShapesScene = R"({"objects": [
  {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5, "background": [0, 0, 0, 1]}},
  {"name": "red", "position": [-4, 0], "sprite": {"size": [2, 2], "color": [2, 0, 0, 1], "order": 1}},
  {"name": "blue", "position": [-3.5, 0], "sprite": {"size": [1, 1], "color": [0, 0, 1, 1], "order": 5}},
  {"name": "green", "position": [-4, 0], "sprite": {"size": [3, 0.5], "color": [0, 1, 0, 1], "order": -1}},
  {"name": "pole", "position": [3, 0], "rotation": 90, "sprite": {"size": [4, 0.4], "color": [1, 1, 0, 1]}},
  {"name": "half", "position": [0, 3], "sprite": {"size": [2, 2], "color": [1, 0, 1, 1], "clip": [0, 0, 0.5, 1]}},
  {"name": "big", "position": [0, -3], "scale": 2, "sprite": {"size": [0.5, 0.5], "color": [0, 1, 1, 1]}},
  {"name": "dim", "position": [6, 3], "sprite": {"size": [1, 1], "color": [1, 1, 1, 0.5]}}
]})";

TEST_F(RendererTest, ShapesLandAtTheirPlaceInSortingOrderWithColoursClamped) {
    ASSERT_TRUE(load_fixture("shapes", kShapesScene));
    draw();
    EXPECT_PX(at(-4.7f, 0.6f), 255, 0, 0);    // red, its stored 2 drawn as 1
    EXPECT_PX(at(-3.5f, 0), 0, 0, 255);       // blue in front of red
    EXPECT_PX(at(-4.7f, 0), 255, 0, 0);       // red in front of green
    EXPECT_PX(at(-5.3f, 0), 0, 255, 0);       // green where nothing covers it
    EXPECT_PX(at(3, 1.5f), 255, 255, 0);      // the pole stands upright
    EXPECT_PX(at(4.5f, 0), 0, 0, 0);
    EXPECT_PX(at(-0.5f, 3), 255, 0, 255);     // the clipped sprite's left half
    EXPECT_PX(at(0.5f, 3), 0, 0, 0);
    EXPECT_PX(at(0.4f, -3.4f), 0, 255, 255);  // scaled up twice
    EXPECT_PX(at(6, 3), 128, 128, 128);       // half alpha over black
    EXPECT_PX(at(-8.5f, 4.5f), 0, 0, 0);      // the background
}

TEST_F(RendererTest, TexturesTextAndParticlesDraw) {
    ASSERT_TRUE(load_fixture("mix", R"({"objects": [
      {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"background": [0, 0, 0, 1]}},
      {"name": "play", "position": [-5, 0], "sprite": {"image": "btn_play", "size": [2.6, 2.6]}},
      {"name": "label", "position": [0, 3], "text": {"text": "Site Crew", "size": 1.5, "color": [1, 1, 1, 1]}},
      {"name": "pr1", "position": [4, 0], "particles": {"duration": 1, "lifetime": 1.5, "play_on_awake": true}}
    ]})"));
    frames(12);
    draw();
    EXPECT_EQ(capture->renderer().stats().placeholders, 0u);
    auto lit = [&](float x0, float y0, float x1, float y1) {
        int n = 0;
        for (float x = x0; x <= x1; x += 0.05f)
            for (float y = y0; y <= y1; y += 0.05f) {
                Px p = at(x, y);
                n += p.r + p.g + p.b > 60;
            }
        return n;
    };
    EXPECT_GT(lit(-5.5f, -0.5f, -4.5f, 0.5f), 300) << "the texture";
    EXPECT_GT(lit(-3, 2.5f, 3, 3.5f), 100) << "the text";
    EXPECT_GT(lit(2, -2, 6, 2), 20) << "the cheer burst";
    EXPECT_EQ(lit(-8, -4.5f, -7, -3.5f), 0);
}

// The leave dialog's panel: an orange rim about a quarter unit wide around
// cream, corners 0.59 units. Stretched whole to 6 x 4 its rim would be over
// a unit wide; sliced it stays a quarter unit on every side.
TEST_F(RendererTest, ASlicedSpriteKeepsItsBordersAndStretchesTheRest) {
    ASSERT_TRUE(load_fixture("sliced", R"({"objects": [
      {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"background": [0, 0, 0, 1]}},
      {"name": "panel", "sprite": {"image": "leave_panel_sliced", "size": [6, 4],
       "sliced": {"image_size": [1.2593, 1.2593], "border": [0.5926, 0.5926, 0.5926, 0.5926]}}},
      {"name": "small", "position": [6, 3], "sprite": {"image": "leave_panel_sliced", "size": [0.6, 0.3],
       "sliced": {"image_size": [1.2593, 1.2593], "border": [0.5926, 0.5926, 0.5926, 0.5926]}}}
    ]})"));
    draw();
    EXPECT_EQ(capture->renderer().stats().placeholders, 0u);
    // Nine quads, and four corners for the one with no room between its borders.
    EXPECT_EQ(capture->renderer().stats().quads, 13u);
    for (auto [x, y] : {std::pair{-2.85f, 0.0f}, {2.85f, 0.0f}, {0.0f, -1.85f}, {-2.85f, 1.0f}, {1.5f, -1.85f}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_PX(at(x, y), 255, 138, 61);   // the rim, on every side
    }
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {-2.5f, 0.0f}, {2.5f, 0.0f}, {0.0f, -1.5f}, {-2.4f, -1.4f}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_PX(at(x, y), 255, 246, 224);  // cream from a third of a unit in
    }
    EXPECT_PX(at(-3.1f, 0), 0, 0, 0);
    // Smaller than its borders: they shrink alike and the corners meet.
    EXPECT_PX(at(5.78f, 3), 255, 138, 61);
    EXPECT_PX(at(6, 3), 255, 246, 224);
}

// A tiled strip one tile high (the hills: clear at its top, grass at its
// bottom) repeats across but not up: its top edge never blends in the grass
// of its bottom row, wherever the edge falls between pixels as the camera
// moves.
TEST_F(RendererTest, ATiledStripShowsNoSeamAtItsEdgesWhereverTheCameraIs) {
    ASSERT_TRUE(load_fixture("strip", R"({"objects": [
      {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"background": [0, 0, 0, 1]}},
      {"name": "hills", "sprite": {"image": "site_hills_back_tile", "size": [16, 1.8704], "tiled": true,
       "tile": [8.0, 1.8704]}}
    ]})"));
    GameObject& hills = *engine.find("hills");
    int bled = 0;
    // The top edge at a tenth of a pixel to just under one pixel below a pixel boundary.
    for (int k = 1; k <= 9; ++k) {
        float edge_px = 200 + 0.1f * float(k);              // rows from the top of the 720-pixel view
        float top = (0.5f - edge_px / 720) * 10;
        hills.set_position({0.013f * float(k), top - 1.8704f / 2, 0});
        draw();
        int row = int(std::ceil(edge_px - 0.5f));            // the first row whose centre is inside
        for (int x = 0; x < shot.width; ++x)
            if (const uint8_t* p = shot.at(x, row); p && p[1] > 24) ++bled;
    }
    EXPECT_EQ(bled, 0) << "pixels of the strip's top row show its bottom row's grass";
}

TEST_F(RendererTest, AnImageWithNoFileDrawsAPlaceholderAndTexturesGoWithTheirScene) {
    ASSERT_TRUE(load_fixture("a", R"({"objects": [
      {"name": "x", "sprite": {"image": "no_such_image"}},
      {"name": "y", "sprite": {"image": "btn_play"}}]})"));
    draw();
    EXPECT_EQ(capture->renderer().stats().placeholders, 1u);
    EXPECT_TRUE(capture->renderer().textures().is_loaded("btn_play"));
    ASSERT_TRUE(load_fixture("b", R"({"objects": [{"name": "z", "sprite": {"image": "lock"}}]})"));
    draw();
    EXPECT_FALSE(capture->renderer().textures().is_loaded("btn_play"));
    EXPECT_EQ(capture->renderer().textures().loaded_count(), 1u);
}

// The images a scene does not show yet load after its first frame: one a
// frame by default, or only as the caller's budget allows.
TEST_F(RendererTest, ImagesNotShownYetLoadOnTheCallersBudget) {
    ASSERT_TRUE(load_fixture("a", R"({"objects": [
      {"name": "shown", "sprite": {"image": "btn_play"}},
      {"name": "away", "position": [100, 0, 0], "sprite": {"image": "lock"}},
      {"name": "far", "position": [-100, 0, 0], "sprite": {"image": "menu_sun"}}]})"));
    TextureCache& textures = capture->renderer().textures();
    capture->render_options().load_pending = false;
    draw();
    draw();
    EXPECT_TRUE(textures.is_loaded("btn_play"));
    EXPECT_EQ(textures.loaded_count(), 1u) << "nothing loads behind the caller's back";
    capture->renderer().load_pending([] { return false; });
    EXPECT_EQ(textures.loaded_count(), 1u);
    int asked = 0;
    capture->renderer().load_pending([&] { return asked++ == 0; });
    EXPECT_EQ(textures.loaded_count(), 2u) << "one image for one yes";
    capture->renderer().load_pending([] { return true; });
    EXPECT_TRUE(textures.is_loaded("lock") && textures.is_loaded("menu_sun"));
    capture->render_options().load_pending = true;
    ASSERT_TRUE(load_fixture("b", R"({"objects": [
      {"name": "shown", "sprite": {"image": "btn_play"}},
      {"name": "away", "position": [100, 0, 0], "sprite": {"image": "menu_cloud1"}}]})"));
    draw();
    EXPECT_FALSE(textures.is_loaded("menu_cloud1")) << "the scene's first frame loads only what it shows";
    draw();
    EXPECT_TRUE(textures.is_loaded("menu_cloud1"));
}

TEST_F(RendererTest, AdSlotsAreQuietOutlinesOnlyWhenAsked) {
    const char* scene = R"({"objects": [
      {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"background": [0, 0, 0, 1]}}]})";
    // Lit pixels in a band of the 1280 x 720 picture.
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const uint8_t* p = shot.at(x, y);
                n += p && p[0] + p[1] + p[2] > 30;
            }
        return n;
    };
    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        WindowOptions o;
        o.asset_dir = SC_ASSET_DIR;
        o.show_ad_slots = show;
        o.fade_in = false;
        std::string error;
        capture.reset();
        capture = OffscreenCapture::create(o, &error);
        ASSERT_TRUE(capture) << error;
        ASSERT_TRUE(load_fixture("empty", scene));
        draw();
        // The banner, 320 x 50 points of a 360-point-high screen, at the bottom by default.
        int banner_top = lit(400, 612, 880, 628), screen_edge = lit(0, 100, 8, 600);
        if (show) {
            EXPECT_GT(banner_top, 300);
            EXPECT_GT(screen_edge, 300);
        } else {
            EXPECT_EQ(banner_top + screen_edge, 0) << "the offline ads draw nothing";
        }
        EXPECT_EQ(lit(600, 300, 680, 420), 0) << "an outline, not a fill";
        EXPECT_EQ(lit(400, 640, 880, 700), 0) << "an outline, not a fill";
    }
}

// Coarse properties of a picture: how many colours, how much of it is one colour.
struct Coarse {
    size_t colours = 0;
    double top_share = 0;
};
Coarse coarse(const Image& img) {
    std::map<uint32_t, size_t> count;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 16)   // every fourth pixel
        ++count[uint32_t(img.rgba[i] >> 3) << 10 | uint32_t(img.rgba[i + 1] >> 3) << 5 | uint32_t(img.rgba[i + 2] >> 3)];
    size_t total = 0, top = 0;
    for (auto& [c, n] : count) {
        total += n;
        top = std::max(top, n);
    }
    return {count.size(), total ? double(top) / double(total) : 1.0};
}

TEST_F(RendererTest, EverySceneDrawsAfterItsSetUp) {
    const std::vector<std::string> scenes = game_scenes();
    ASSERT_FALSE(scenes.empty());
    fs::path out = fs::path(SC_ASSET_DIR).parent_path() / "shots" / "renderer_test";   // in the build folder
    fs::create_directories(out);
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, name)) << engine.last_load_error();
        seconds(1.5f);
        draw();
        std::string error;
        EXPECT_TRUE(shot.save_png((out / (name + ".png")).string(), &error)) << error;
        Coarse c = coarse(shot);
        EXPECT_GT(c.colours, 20u) << "a nearly blank picture: " << (out / (name + ".png"));
        EXPECT_LT(c.top_share, 0.97) << (out / (name + ".png"));
        EXPECT_GT(capture->renderer().stats().items, 3u);
    }
}

// Drawing only the parts of a sprite's image that show, the solid ones
// without blending, gives the picture of every sprite drawn whole and
// blended: in every scene, at its start and once it has moved on, no
// channel of any pixel further off than two levels (the parts' texture
// coordinates round a little differently), and few pixels off at all.
TEST_F(RendererTest, DrawingOnlyWhatShowsLeavesEverySceneAsDrawnWhole) {
    const std::vector<std::string> scenes = game_scenes();
    fs::path out = fs::path(SC_ASSET_DIR).parent_path() / "shots" / "renderer_test";   // in the build folder
    fs::create_directories(out);
    size_t unblended = 0;
    for (const std::string& name : scenes) {
        ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, name)) << engine.last_load_error();
        for (auto [at, step] : {std::pair{"0.5", 0.5f}, std::pair{"4", 3.5f}}) {
            SCOPED_TRACE(name + " at " + at + " s");
            seconds(step);
            capture->render_options().whole_sprites = true;
            draw();
            Image whole = shot;
            capture->render_options().whole_sprites = false;
            draw();
            unblended += capture->renderer().stats().opaque_quads;
            ASSERT_EQ(whole.rgba.size(), shot.rgba.size());
            int worst = 0;
            size_t off = 0, worst_at = 0;
            for (size_t i = 0; i < shot.rgba.size(); ++i) {
                int d = std::abs(int(shot.rgba[i]) - int(whole.rgba[i]));
                if (d > worst) worst = d, worst_at = i / 4;
                off += d > 0;
            }
            bool same = worst <= 2 && double(off) / double(shot.rgba.size()) < 0.001;
            EXPECT_TRUE(same) << off << " channels differ, by up to " << worst << " at pixel ("
                              << worst_at % size_t(shot.width) << ", " << worst_at / size_t(shot.width)
                              << "); pictures in " << out;
            if (!same) {
                std::string error;
                whole.save_png((out / (name + "_" + at + "s_whole.png")).string(), &error);
                shot.save_png((out / (name + "_" + at + "s_cut.png")).string(), &error);
            }
        }
    }
    EXPECT_GT(unblended, 0u);
}

// A run of plain sprites, one of shapes and one of both each draw with a
// program of their own: every scene comes out exactly as drawn by the one
// program that does it all.
TEST_F(RendererTest, TheSmallerProgramsDrawEverySceneAsTheOneThatDoesItAll) {
    const std::vector<std::string> scenes = game_scenes();
    capture->render_options().redraw = RenderOptions::Redraw::Whole;
    for (const std::string& name : scenes) {
        ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, name)) << engine.last_load_error();
        for (auto [at, step] : {std::pair{"0.2", 0.2f}, std::pair{"3", 2.8f}}) {
            seconds(step);
            capture->render_options().one_program = true;
            draw();
            Image one = shot;
            capture->render_options().one_program = false;
            draw();
            ASSERT_EQ(one.rgba.size(), shot.rgba.size());
            size_t off = 0;
            for (size_t i = 0; i < shot.rgba.size(); ++i) off += shot.rgba[i] != one.rgba[i];
            EXPECT_EQ(off, 0u) << name << " at " << at << " s: channels that differ";
        }
    }
}

// Drawing again only the boxes around what changed since the last frame,
// into a framebuffer that keeps what was drawn into it, gives every frame
// exactly as drawing all of it: through
// scenes that move, scene changes, textures loading on the way and a change
// of screen shape; and a frame where little moves draws little again.
TEST_F(RendererTest, RedrawingOnlyWhatChangedGivesEveryFrameAsDrawingItAll) {
    capture->render_options().fade_in = true;   // both draw the scenes' fades as well
    std::unique_ptr<OffscreenCapture> all = drawing_it_all();
    ASSERT_TRUE(all);
    float least = 1;
    auto compare = [&](const std::string& where) {
        expect_kept_as_whole(*all, where);
        least = std::min(least, capture->renderer().stats().redrawn);
    };
    for (const char* scene : {"scene2", "mainmenu", "scene5", "scene11"}) {
        ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, scene)) << engine.last_load_error();
        for (int i = 0; i < 90; ++i) {
            engine.step(test::kFrame);
            ASSERT_NO_FATAL_FAILURE(compare(std::string(scene) + " frame " + std::to_string(i)));
        }
        if (std::string(scene) == "scene2") {
            engine.set_screen_size(1600, 1200);   // 4:3: the view grows, the bars move
            for (int i = 0; i < 5; ++i) {
                engine.step(test::kFrame);
                ASSERT_NO_FATAL_FAILURE(compare("scene2 at 4:3, frame " + std::to_string(i)));
            }
            engine.set_screen_size(1280, 720);
        }
    }
    EXPECT_LT(least, 0.5f) << "some frame drew most of itself again";
}

// Things that move apart from each other over most of the screen are drawn
// again in boxes of their own: every frame still exactly as drawing it all,
// for a table of moving patterns over a textured, tiled and translucent
// stage, drawn into a kept frame or straight into a target one, two or three
// frames old; and where a few small things move far apart, or one comes and
// goes early in the order, little is drawn again once the still frame has settled.
TEST_F(RendererTest, SeveralBoxesDrawnAgainGiveEveryFrameAsDrawingItAll) {
    ASSERT_TRUE(load_fixture("moving", R"({"objects": [
      {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10], "camera": {"size": 5, "background": [0.5, 0.7, 0.9, 1]}},
      {"name": "ground", "position": [0, -4, 0], "sprite": {"image": "menu_ground_tile", "size": [30, 2], "order": -2, "tiled": true, "tile": [5.9, 2]}},
      {"name": "house", "position": [0, 0], "sprite": {"image": "btn_play", "size": [4, 4], "order": 0}},
      {"name": "veil", "position": [2, 1], "sprite": {"size": [6, 3], "color": [1, 1, 1, 0.4], "order": 3}},
      {"name": "left", "position": [-8, 4], "sprite": {"image": "btn_rate", "size": [1.2, 1.2], "order": 2}},
      {"name": "right", "position": [8, -4], "sprite": {"image": "btn_home", "size": [1.2, 1.2], "order": 2}},
      {"name": "strip", "position": [0, 3.5], "sprite": {"image": "menu_hills_back_tile", "size": [30, 1.5], "order": 1, "tiled": true, "tile": [5.9, 1.5]}},
      {"name": "blink", "position": [-5, -1], "sprite": {"size": [0.5, 0.5], "color": [1, 0.5, 0, 1], "order": -1}}
    ]})"));
    for (int i = 0; i < 40; ++i) {
        GameObject& bit = engine.create_object("bit" + std::to_string(i));
        bit.add<Sprite>().size = {0.3f, 0.2f};
        bit.sprite().color = {float(i % 3) / 2, float(i % 5) / 4, 1, i % 2 ? 1.0f : 0.7f};
        bit.sprite().order = 4;
        bit.set_position({-8 + float(i % 8) * 2.2f, -4 + float(i / 8) * 2.0f, 0});
        bit.set_active(false);
    }
    std::unique_ptr<OffscreenCapture> all = drawing_it_all();
    ASSERT_TRUE(all);
    // Drawn into a kept frame (a target that says nothing of what it holds)
    // and straight into targets that hold the frame drawn one, two or three
    // frames before (a chain of that many back buffers).
    struct Chain {
        const char* name;
        int buffers;
        bool told;
        OffscreenCapture* capture = nullptr;
    };
    std::vector<Chain> chains = {{"a kept frame", 1, false}, {"one buffer", 1, true}, {"two buffers", 2, true},
                                 {"three buffers", 3, true}};
    std::vector<std::unique_ptr<OffscreenCapture>> more;
    for (Chain& c : chains) {
        if (&c == &chains.front()) {
            c.capture = capture.get();
        } else {
            WindowOptions o;
            o.width = 1280;
            o.height = 720;
            o.asset_dir = SC_ASSET_DIR;
            std::string error;
            more.push_back(OffscreenCapture::create(o, &error));
            ASSERT_TRUE(more.back()) << error;
            c.capture = more.back().get();
            c.capture->render_options() = capture->render_options();
        }
        c.capture->use_buffers(c.buffers, c.told);
    }
    auto obj = [&](const std::string& name) -> GameObject& { return *engine.find(name); };
    auto move_by = [&](const std::string& name, float dx, float dy) {
        Vec3 p = obj(name).position();
        obj(name).set_position({p.x + dx, p.y + dy, p.z});
    };
    struct Pattern {
        const char* name;
        std::function<void(int)> frame;   // moves things for frame i
        float most_redrawn;               // the largest share of a frame drawn again
    };
    const std::vector<Pattern> patterns = {
        // Drawn before nearly everything: what comes after it only moves up
        // or down a place in the order.
        {"a spot behind the rest comes and goes", [&](int i) { obj("blink").set_active(i % 2 == 0); }, 0.05f},
        {"two far corners bob", [&](int i) {
             move_by("left", 0, i % 2 ? 0.037f : -0.037f);
             move_by("right", 0, i % 2 ? -0.051f : 0.051f);
         }, 0.05f},
        {"confetti falls everywhere", [&](int i) {
             for (int b = 0; b < 40; ++b) {
                 obj("bit" + std::to_string(b)).set_active(true);
                 move_by("bit" + std::to_string(b), 0.013f * float(b % 3), -0.071f - 0.01f * float(b % 4));
                 obj("bit" + std::to_string(b)).set_local_euler({0, 0, float(i * 7 + b * 13)});
             }
         }, 1},
        {"some confetti goes, some comes", [&](int i) {
             for (int b = 0; b < 40; ++b) obj("bit" + std::to_string(b)).set_active((b + i) % 3 != 0);
         }, 1},
        {"one thing crosses under the veil and out of view", [&](int) { move_by("house", 0.91f, 0.013f); }, 1},
        {"the strip scrolls a fraction of a pixel", [&](int) { move_by("strip", 0.0137f, 0); }, 1},
        {"a corner thing fades and grows", [&](int i) {
             obj("left").sprite().color.a = 0.5f + 0.5f * float(i % 5) / 4;
             obj("left").set_local_scale({1 + 0.05f * float(i % 4), 1 + 0.05f * float(i % 4), 1});
         }, 0.05f},
    };
    for (const Pattern& p : patterns) {
        std::vector<float> most(chains.size(), 0);
        for (int i = 0; i < 24; ++i) {
            p.frame(i);
            engine.step(test::kFrame);
            all->draw(engine);
            const Image whole = all->image();
            for (size_t c = 0; c < chains.size(); ++c) {
                const std::string where = std::string(p.name) + ", " + chains[c].name + ", frame " + std::to_string(i);
                ASSERT_NO_FATAL_FAILURE(expect_as_whole(*chains[c].capture, whole, where));
                if (i >= 12) most[c] = std::max(most[c], chains[c].capture->renderer().stats().redrawn);   // once settled
            }
        }
        for (size_t c = 0; c < chains.size(); ++c) EXPECT_LE(most[c], p.most_redrawn) << p.name << ", " << chains[c].name;
    }
}

TEST_F(RendererTest, EveryImageTheScenesNameHasATexture) {
    std::map<std::string, std::set<std::string>> missing;   // image -> scenes
    for (auto& f : fs::directory_iterator(SC_SOURCE_DATA_DIR "/scenes")) {
        if (f.path().extension() != ".json") continue;
        std::string name = f.path().stem().string();
        ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, name)) << engine.last_load_error();
        for (const std::string& image : scene_images(engine))
            if (!fs::exists(std::string(SC_ASSET_DIR "/textures/") + image + ".png")) missing[image].insert(name);
    }
    std::string list;
    for (auto& [image, scenes] : missing) {
        list += "\n  " + image + " (";
        for (auto& s : scenes) list += (s == *scenes.begin() ? "" : ", ") + s;
        list += ")";
    }
    EXPECT_TRUE(missing.empty()) << "images with no texture in assets/art:" << list;
}

// Asks the game to quit after a number of frames.
class QuitAfter : public Behaviour {
public:
    explicit QuitAfter(int frames) : left_(frames) {}
    const char* class_name() const override { return "QuitAfter"; }
    void update() override {
        if (--left_ == 0) engine().quit();
    }

private:
    int left_;
};

TEST_F(RendererTest, TheWindowRunsTheMainMenuUntilTheGameQuits) {
    capture.reset();
    ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, "mainmenu")) << engine.last_load_error();
    engine.create_object("quitter").add_behaviour<QuitAfter>(20);
    WindowOptions o;
    o.asset_dir = SC_ASSET_DIR;
    EXPECT_EQ(run_window(engine, o), 0);
    EXPECT_GT(engine.time().frame, 19u);
    EXPECT_GT(engine.time().real_time, 0.0f);
}

TEST(RenderCommand, RenderedHeadlessRunSavesTheMainMenu) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    fs::path dir = fs::temp_directory_path() / ("sitecrew-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "shot.sc") << "wait 1\nshot " << (dir / "menu.png").string() << "\n";
    std::string cmd = std::string("'") + SC_SITECREW + "' --headless --render --scene mainmenu --script '" +
                      (dir / "shot.sc").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
    Image img;
    std::string error;
    ASSERT_TRUE(Image::load_png((dir / "menu.png").string(), img, &error)) << error;
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    Coarse c = coarse(img);
    EXPECT_GT(c.colours, 30u);
    EXPECT_LT(c.top_share, 0.9);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sc

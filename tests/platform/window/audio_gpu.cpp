// Sound through OpenAL (its null backend here): a source that plays is heard
// until it stops, a missing clip is silence and one warning.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/window/audio_output.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

namespace fs = std::filesystem;

class AudioTest : public test::EngineTest {
protected:
    static void SetUpTestSuite() {
        ::setenv("ALSOFT_DRIVERS", "null", 0);   // no sound card needed
        dir = fs::temp_directory_path() / ("sitecrew-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir / "sound");
        std::string cmd = "sox -q -n -r 22050 -c 1 '" + (dir / "sound" / "beep.ogg").string() +
                          "' synth 0.5 sine 440 gain -6 2>/dev/null";
        made = std::system(cmd.c_str()) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    void SetUp() override { ASSERT_TRUE(made) << "sox could not make a test clip (tools/deps.sh installs sox)"; }

    AudioSource& source(const char* name, const char* clip, bool loop) {
        AudioSource& a = engine.create_object(name).add<AudioSource>();
        a.clip = clip;
        a.loop = loop;
        a.length = 0.5f;
        return a;
    }
    static inline fs::path dir;
    static inline bool made = false;
};

TEST_F(AudioTest, PlaysAndStops) {
    std::vector<std::string> warnings;
    AudioOutput out(dir.string(), [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(out.has_device()) << "OpenAL's null backend should open";
    AudioSource& loop = source("tune", "beep", true);
    AudioSource& once = source("click", "beep", false);
    loop.play();
    once.play();
    engine.step(test::kFrame);
    out.update(engine);
    EXPECT_EQ(out.playing(), 2u);
    EXPECT_NEAR(out.clip_seconds("beep"), 0.5f, 0.01f);

    loop.stop();
    engine.step(test::kFrame);
    out.update(engine);
    EXPECT_EQ(out.playing(), 1u);

    // The one-shot ends on its own (the null device plays in real time).
    for (int i = 0; i < 300 && out.playing() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(out.playing(), 0u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AudioTest, AMissingClipIsSilentWithOneWarning) {
    std::vector<std::string> warnings;
    AudioOutput out(dir.string(), [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(out.has_device());
    AudioSource& a = source("ghost", "no_such_clip", false);
    for (int i = 0; i < 3; ++i) {
        a.play();
        engine.step(test::kFrame);
        out.update(engine);
    }
    EXPECT_EQ(out.playing(), 0u);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AudioTest, EverySoundTheScenesNameIsMadeAndPlays) {
    std::vector<std::string> warnings;
    AudioOutput out(SC_ASSET_DIR, [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(out.has_device());
    size_t clips = 0;
    for (auto& f : fs::directory_iterator(SC_SOURCE_DATA_DIR "/scenes")) {
        if (f.path().extension() != ".json") continue;
        std::string scene = f.path().stem().string();
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, scene)) << engine.last_load_error();
        std::vector<AudioSource*> sources;
        for (const auto& o : engine.objects())
            if (AudioSource* a = o->get<AudioSource>()) sources.push_back(a);
        for (AudioSource* a : sources) a->play();
        engine.step(test::kFrame);
        out.update(engine);
        for (AudioSource* a : sources) {
            EXPECT_GT(out.clip_seconds(a->clip), 0.05f) << a->clip;
            ++clips;
        }
    }
    EXPECT_GT(clips, 0u);
    for (const std::string& w : warnings) ADD_FAILURE() << w;
}

TEST_F(AudioTest, NoSoundDeviceMeansSilenceAndOneWarning) {
    // OpenAL Soft reads the driver list when it first opens a device; each
    // test runs in a process of its own under CTest.
    ::setenv("ALSOFT_DRIVERS", "no_such_driver", 1);
    std::vector<std::string> warnings;
    AudioOutput out(dir.string(), [&](const std::string& w) { warnings.push_back(w); });
    if (out.has_device()) GTEST_SKIP() << "a device was opened earlier in this process";
    source("tune", "beep", true).play();
    engine.step(test::kFrame);
    out.update(engine);
    EXPECT_EQ(out.playing(), 0u);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(engine.find("tune")->audio().playing) << "the game's own state goes on";
}

}  // namespace
}  // namespace sc

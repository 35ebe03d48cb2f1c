// Sound through OpenAL (its null backend here): a source that plays is heard
// until it stops, a missing clip is silence and one warning; long clips
// stream without running dry, and a stream's reader gives exactly the
// file's samples, looped or from any frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "app/automation.hpp"
#include "app/game.hpp"
#include "platform/window/audio_output.hpp"
#include "platform/window/audio_stream.hpp"
#include "tests/support/engine_fixture.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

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
        // 1.3 s of stereo sweep: longer than a stream's queue (1 s), and no two frames alike.
        std::string sweep = "sox -q -n -r 22050 -c 2 '" + (dir / "sound" / "sweep.ogg").string() +
                            "' synth 1.3 sine 300-1200 sine 500-200 gain -6 2>/dev/null";
        // Two spoken lines by their names' channel: 0.5 s each.
        std::string voices = "cp '" + (dir / "sound" / "beep.ogg").string() + "' '" +
                             (dir / "sound" / "voice_a.ogg").string() + "' && cp '" +
                             (dir / "sound" / "beep.ogg").string() + "' '" + (dir / "sound" / "voice_b.ogg").string() + "'";
        made = std::system(cmd.c_str()) == 0 && std::system(sweep.c_str()) == 0 && std::system(voices.c_str()) == 0;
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
    void update(AudioOutput& out) {
        engine.step(test::kFrame);
        out.update(engine);
    }
    // Updates at about 60 a second for `s` seconds of real time (the null device plays in real time).
    void run_for(AudioOutput& out, double s) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
        while (std::chrono::steady_clock::now() < end) {
            update(out);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    // Updates until every stopped voice has fallen silent and gone, for at
    // most `limit` seconds: a busy machine's mixer may run behind the clock.
    bool run_until_faded(AudioOutput& out, double limit = 3.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        do run_for(out, 0.05);
        while (out.fading() > 0 && std::chrono::steady_clock::now() < end);
        return out.fading() == 0;
    }
    static std::string clip_path(const char* name) { return (dir / "sound" / (std::string(name) + ".ogg")).string(); }

    static inline fs::path dir;
    static inline bool made = false;
};

// What stb_vorbis makes of the whole file in one go.
std::vector<int16_t> decode_whole(const std::string& path, int* channels) {
    int rate = 0;
    short* samples = nullptr;
    int frames = stb_vorbis_decode_filename(path.c_str(), channels, &rate, &samples);
    std::vector<int16_t> pcm;
    if (frames > 0) pcm.assign(samples, samples + size_t(frames) * size_t(*channels));
    std::free(samples);
    return pcm;
}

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
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "missing sound " + clip_path("no_such_clip"));
}

TEST_F(AudioTest, ADamagedClipCannotBeReadRatherThanMissing) {
    std::ofstream(clip_path("broken"), std::ios::binary) << "OggS this is not a sound";
    std::vector<std::string> warnings;
    AudioOutput out(dir.string(), [&](const std::string& w) { warnings.push_back(w); });
    source("cracked", "broken", false).play();
    update(out);
    EXPECT_EQ(out.playing(), 0u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "cannot read sound " + clip_path("broken"));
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
        // Not a second music object: it destroys itself as it wakes.
        for (const auto& o : engine.objects())
            if (AudioSource* a = o->get<AudioSource>(); a && !o->destroying()) sources.push_back(a);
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

TEST_F(AudioTest, ReaderGivesTheFilesSamplesLoopedAndFromAnyFrame) {
    int channels = 0;
    std::vector<int16_t> whole = decode_whole(clip_path("sweep"), &channels);
    ASSERT_EQ(channels, 2);
    auto r = VorbisReader::open(clip_path("sweep"));
    ASSERT_TRUE(r);
    const size_t n = r->frames();
    ASSERT_EQ(n * 2, whole.size());
    EXPECT_NEAR(r->seconds(), 1.3f, 0.01f);
    EXPECT_EQ(r->read_all(), whole);

    // Looping in pieces of any size: the file again and again, nothing lost or doubled at the seam.
    for (size_t piece : {size_t(1), size_t(333), size_t(5512), n - 1, n + 7}) {
        SCOPED_TRACE(piece);
        ASSERT_TRUE(r->seek(0));
        std::vector<int16_t> got(3 * n * 2 + piece * 2);
        size_t done = 0;
        while (done < 3 * n) {
            ASSERT_EQ(r->read(got.data() + done * 2, piece, true), piece);
            done += piece;
        }
        for (size_t i = 0; i < 3 * n * 2; ++i)
            ASSERT_EQ(got[i], whole[i % whole.size()]) << "frame " << i / 2;
    }

    // Not looping: the end is the end.
    ASSERT_TRUE(r->seek(0));
    std::vector<int16_t> once((n + 100) * 2);
    EXPECT_EQ(r->read(once.data(), n + 100, false), n);
    EXPECT_EQ(r->read(once.data(), 10, false), 0u);

    // From a frame (a voice that joins a sound already playing).
    for (size_t frame : {size_t(1), n / 3, n - 1}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(r->seek(frame));
        std::vector<int16_t> rest((n - frame) * 2);
        ASSERT_EQ(r->read(rest.data(), n - frame, false), n - frame);
        EXPECT_TRUE(std::equal(rest.begin(), rest.end(), whole.begin() + std::ptrdiff_t(frame * 2)));
    }
    EXPECT_FALSE(r->seek(n));
    EXPECT_FALSE(VorbisReader::open(clip_path("no_such_clip")));
}

TEST_F(AudioTest, ALongClipStreamsAndLoopsWithoutRunningDry) {
    std::vector<std::string> warnings;
    AudioOutput out(dir.string(), [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(out.has_device());
    out.set_stream_seconds(1.0f);   // the 1.3 s sweep streams, the beep stays whole
    AudioSource& tune = source("tune", "sweep", true);
    AudioSource& click = source("click", "beep", false);
    tune.play();
    click.play();
    update(out);
    EXPECT_EQ(out.streams(), 1u);
    EXPECT_EQ(out.clips_in_memory(), 1u) << "only the short clip is held whole";
    EXPECT_NEAR(out.clip_seconds("sweep"), 1.3f, 0.01f);

    run_for(out, 2.5);   // past the end of the clip and of the first queue, twice
    EXPECT_EQ(out.playing(), 1u) << "the loop goes on; the click has ended";
    EXPECT_EQ(out.underruns(), 0u);

    // Held while hidden (no updates come then), and on again after.
    out.pause(true);
    EXPECT_EQ(out.playing(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    out.pause(false);
    EXPECT_EQ(out.playing(), 1u);
    run_for(out, 0.5);
    EXPECT_EQ(out.playing(), 1u);
    EXPECT_EQ(out.underruns(), 0u);

    tune.stop();
    update(out);
    EXPECT_EQ(out.playing(), 0u);
    EXPECT_EQ(out.streams(), 0u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AudioTest, AStreamThatRunsDryGoesOnAndAOneShotStreamEnds) {
    AudioOutput out(dir.string());
    ASSERT_TRUE(out.has_device());
    out.set_stream_seconds(0.1f);
    AudioSource& tune = source("tune", "sweep", true);
    AudioSource& once = source("once", "beep", false);
    tune.play();
    once.play();
    update(out);
    ASSERT_EQ(out.streams(), 2u);

    // No update for longer than the queue lasts (a long stall).
    std::this_thread::sleep_for(std::chrono::milliseconds(1400));
    EXPECT_EQ(out.playing(), 1u) << "the loop is about to go on; the one-shot has played out";
    update(out);
    EXPECT_EQ(out.streams(), 1u) << "the one-shot's decoder and buffers are freed";
    EXPECT_EQ(out.playing(), 1u);
    EXPECT_EQ(out.underruns(), 1u);
    run_for(out, 0.3);
    EXPECT_EQ(out.playing(), 1u);
}

// Through the real mixer: a second voice waits for the first, and a voice
// whose object goes (the scene changed) plays to its end before it goes.
TEST_F(AudioTest, AVoiceWaitsItsTurnAndOutlivesItsObject) {
    std::vector<std::string> warnings;
    AudioOutput out(dir.string(), [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(out.has_device());
    source("first", "voice_a", false).play();
    source("second", "voice_b", false).play();
    run_for(out, 0.1);   // the first starts once the rest has stepped back
    EXPECT_EQ(out.playing(), 1u) << "one voice at a time";
    EXPECT_EQ(out.waiting(), 1u);
    engine.find("first")->destroy();
    engine.find("second")->destroy();
    update(out);
    EXPECT_EQ(out.fading(), 1u) << "the first rings out";
    EXPECT_EQ(out.playing(), 0u);
    // The second, released while it waited, has its turn and rings out too.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (out.waiting() > 0 && std::chrono::steady_clock::now() < end) run_for(out, 0.02);
    EXPECT_EQ(out.waiting(), 0u);
    EXPECT_EQ(out.fading(), 1u) << "the second rings out, the first has gone";
    EXPECT_TRUE(run_until_faded(out));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AudioTest, AScenesClipsGoWithIt) {
    AudioOutput out(SC_ASSET_DIR);
    ASSERT_TRUE(out.has_device());
    ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, "scene2")) << engine.last_load_error();
    for (const auto& o : engine.objects())
        if (AudioSource* a = o->get<AudioSource>(); a && (a->clip == "click" || a->clip == "mixer_grinding")) a->play();
    update(out);
    ASSERT_GT(out.clip_seconds("mixer_grinding"), 0.0f);
    ASSERT_GT(out.clip_seconds("click"), 0.0f);

    ASSERT_TRUE(engine.load_scene_now_from(SC_SOURCE_DATA_DIR, "mainmenu")) << engine.last_load_error();
    update(out);
    EXPECT_EQ(out.playing(), 1u) << "the old scene's voices stopped; the menu's music plays";
    EXPECT_GE(out.fading(), 1u) << "the mixer's loop (and the clicks) fall to silence";
    EXPECT_GT(out.clip_seconds("mixer_grinding"), 0.0f) << "kept while its voice fades";
    EXPECT_TRUE(run_until_faded(out));
    EXPECT_EQ(out.clip_seconds("mixer_grinding"), 0.0f) << "not in the main menu: released";
    EXPECT_GT(out.clip_seconds("click"), 0.0f) << "the main menu uses it too: kept";
}

// What OpenAL Soft's wave writer recorded: the left channel, in full scale.
struct Recording {
    int rate = 0;
    std::vector<float> left;
    // The largest change from one sample to the next, from `from` on.
    float largest_step(size_t from = 0) const {
        float m = 0;
        for (size_t i = std::max<size_t>(from, 1); i < left.size(); ++i) m = std::max(m, std::fabs(left[i] - left[i - 1]));
        return m;
    }
};

Recording read_recording(const fs::path& path) {
    Recording r;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return unsigned(uint8_t(b[at])) | unsigned(uint8_t(b[at + 1])) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (b.size() < 12 || std::string(b.data(), 4) != "RIFF") return r;
    unsigned channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.data() + at, 4);
        size_t n = u32(at + 4);
        if (id == "fmt ") {
            channels = u16(at + 10);
            r.rate = int(u32(at + 12));
            bits = u16(at + 22);
        } else if (id == "data" && channels > 0) {
            n = std::min(n, b.size() - at - 8);
            const char* d = b.data() + at + 8;
            size_t frame = channels * bits / 8;
            for (size_t i = 0; i + frame <= n; i += frame) {
                if (bits == 32) {
                    float f;
                    std::memcpy(&f, d + i, 4);
                    r.left.push_back(f);
                } else if (bits == 16) {
                    int16_t v;
                    std::memcpy(&v, d + i, 2);
                    r.left.push_back(float(v) / 32768.0f);
                }
            }
        }
        at += 8 + n + (n & 1);
    }
    return r;
}

// Sound through OpenAL Soft's wave writer, into a file of float samples,
// unlimited, so that every jump and every peak of the mix shows.
class WaveTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        wav = dir / ("mix-" + std::to_string(::getpid()) + ".wav");
        fs::path conf = dir / ("alsoft-" + std::to_string(::getpid()) + ".conf");
        std::ofstream(conf) << "[general]\ndrivers = wave\noutput-limiter = false\n[wave]\nfile = " << wav.string()
                            << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    fs::path wav;
};

TEST_F(WaveTest, ALoopStartsAndStopsMidWaveformWithoutAJump) {
    {
        AudioOutput out(dir.string());
        ASSERT_TRUE(out.has_device()) << "OpenAL Soft's wave writer should open";
        AudioSource& tune = source("tune", "beep", true);   // 440 Hz, whole cycles: a seamless loop
        tune.play();
        run_for(out, 0.4);
        tune.stop();   // anywhere in its waveform
        EXPECT_TRUE(run_until_faded(out));
        AudioSource& again = source("again", "beep", true);
        again.play();
        run_for(out, 0.25);
        again.stop();
        // Closing cuts whatever still sounds; here nothing does.
        EXPECT_TRUE(run_until_faded(out));
    }   // the writer finishes the file when the device closes
    Recording r = read_recording(wav);
    ASSERT_GT(r.left.size(), size_t(r.rate) / 2) << wav;
    // A 440 Hz sine at -6 dBFS panned to the middle moves by about 0.02 a
    // sample at 44.1 kHz; a start or a stop at full gain jumps by up to 0.35.
    float steady = 0;
    for (size_t i = size_t(r.rate) / 5; i < size_t(r.rate) * 3 / 10; ++i)
        steady = std::max(steady, std::fabs(r.left[i] - r.left[i - 1]));
    ASSERT_GT(steady, 0.005f) << "the loop sounded";
    EXPECT_LE(r.largest_step(), steady * 1.2f);
}

TEST_F(WaveTest, Scene2PlayedThroughNeverPeaksAboveMinus1Dbfs) {
    {
        AudioOutput out(SC_ASSET_DIR);
        ASSERT_TRUE(out.has_device());
        GameOptions go;
        go.data_dir = SC_SOURCE_DATA_DIR;
        Game game(go);
        ASSERT_TRUE(game.engine.load_scene_now("scene2")) << game.engine.last_load_error();
        std::ostringstream said, errors;
        Automation driver(game.engine, said, errors);
        // The playthrough in real time, so that the sounds overlap as they do for a child.
        auto next = std::chrono::steady_clock::now();
        driver.on_frame = [&](Engine& e) {
            out.update(e);
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        };
        std::ifstream script(SC_TEST_DIR "/scripts/scene2_playthrough.sc");
        ASSERT_EQ(driver.run(script), 0) << errors.str();
    }
    Recording r = read_recording(wav);
    ASSERT_GT(r.left.size(), size_t(r.rate) * 30) << wav;
    float peak = 0;
    for (float v : r.left) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(20 * std::log10(peak), -1.0f) << "peak " << peak;
}

}  // namespace
}  // namespace sc

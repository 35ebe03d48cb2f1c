// The mix split for measuring (SC_SPLIT_VOICES), through OpenAL Soft's wave
// writer: a voice and an effect that play together come out on their own
// sides, each at its full level, and the voice's start is written down.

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

#include "platform/window/audio_output.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

namespace fs = std::filesystem;

// A float32 stereo capture's two sides.
struct StereoCapture {
    std::vector<float> left, right;
};

StereoCapture read_stereo(const fs::path& path) {
    StereoCapture c;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    };
    for (size_t at = 12; at + 8 <= b.size();) {
        size_t n = std::min<size_t>(u32(at + 4), b.size() - at - 8);
        if (std::string(b.data() + at, 4) == "data")
            for (size_t i = 0; i + 8 <= n; i += 8) {
                float lr[2];
                std::memcpy(lr, b.data() + at + 8 + i, 8);
                c.left.push_back(lr[0]);
                c.right.push_back(lr[1]);
            }
        at += 8 + n + (n & 1);
    }
    return c;
}

float loudest_sample(const std::vector<float>& x) {
    float m = 0;
    for (float v : x) m = std::max(m, std::fabs(v));
    return m;
}

class SplitWaveTest : public test::EngineTest {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sitecrew-split-" + std::to_string(::getpid()));
        fs::create_directories(dir / "sound");
        // A voice at half of full scale, an effect at a tenth.
        for (auto [name, gain] : {std::pair{"voice_test", "-6.02"}, std::pair{"click_test", "-20"}}) {
            std::string cmd = "sox -q -n -r 22050 -c 1 '" + (dir / "sound" / (std::string(name) + ".ogg")).string() +
                              "' synth 0.4 sine 500 gain " + gain + " 2>/dev/null";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << "sox could not make a test clip (tools/deps.sh installs sox)";
        }
        std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers = wave\nchannels = stereo\nfrequency = 44100\nsample-type = float32\n"
                                              "output-limiter = false\n[wave]\nfile = "
                                           << (dir / "mix.wav").string() << "\n";
        ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    void TearDown() override {
        ::unsetenv("SC_SPLIT_VOICES");
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        fs::remove_all(dir);
    }
    // Plays the voice and the effect together until the mixer has made
    // 0.6 s of sound, a game frame for each frame of it.
    StereoCapture play_both() {
        {
            AudioOutput out(dir.string());
            EXPECT_TRUE(out.has_device()) << "OpenAL Soft's wave writer should open";
            for (const char* clip : {"voice_test", "click_test"}) {
                AudioSource& a = engine.create_object(clip).add<AudioSource>();
                a.clip = clip;
                a.length = 0.4f;
                a.play();
            }
            const double start = out.mixed_seconds();
            double next = start;
            while (out.mixed_seconds() < start + 0.6) {
                if (out.mixed_seconds() < next) {   // the mixer has not reached the next frame
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                engine.step(test::kFrame);
                out.update(engine);
                next += test::kFrame;
            }
        }   // the writer finishes the file as the device closes
        return read_stereo(dir / "mix.wav");
    }
    fs::path dir;
};

TEST_F(SplitWaveTest, VoiceLeftEffectRightEachAtFullLevelAndTheVoiceLogged) {
    fs::path voices = dir / "voices.log";
    ::setenv("SC_SPLIT_VOICES", voices.c_str(), 1);
    StereoCapture c = play_both();
    ASSERT_GT(c.left.size(), 10000u);
    EXPECT_NEAR(loudest_sample(c.left), 0.5f, 0.03f) << "the voice alone, at its own level";
    EXPECT_NEAR(loudest_sample(c.right), 0.1f, 0.01f) << "the effect alone, at its own level";
    // Only the voice is written (and no scene: none is loaded).
    std::ifstream in(voices);
    std::string kind, clip;
    double at = -1;
    float length = 0;
    in >> kind >> at >> clip >> length;
    EXPECT_EQ(kind, "voice");
    EXPECT_EQ(clip, "voice_test");
    EXPECT_NEAR(length, 0.4f, 0.01f);
    // Where the clip's start falls on the capture's time line: a voice picked
    // up a frame into its clip counts from before the capture began.
    EXPECT_GT(at, -0.1);
    EXPECT_LT(at, double(c.left.size()) / 44100);
    EXPECT_FALSE(in >> kind) << "the effect is not a voice";
}

TEST_F(SplitWaveTest, UnsetBothPlayInTheMiddle) {
    StereoCapture c = play_both();
    ASSERT_GT(c.left.size(), 10000u);
    // In phase, in the middle: each side 4.5 dB under the sum's full level,
    // the effect stepped back under the voice.
    const float sum = 0.5f + 0.1f * SoundMix::kDuckGain;
    EXPECT_NEAR(loudest_sample(c.left), sum * std::pow(10.0f, -4.5f / 20), 0.03f);
    EXPECT_NEAR(loudest_sample(c.right), loudest_sample(c.left), 0.01f);
}

}  // namespace
}  // namespace sc

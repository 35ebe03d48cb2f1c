// The rules of the mix, on a clock of the test's own: one voice at a time,
// the rest stepping back while it speaks, quick repeats softer.

#include <gtest/gtest.h>

#include "platform/window/sound_mix.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

using Kind = VoiceCommand::Kind;

VoiceCommand start(uint64_t id, const char* clip, bool loop = false, float volume = 1) {
    return start_command(test::fixture_sound_channels(), id, clip, loop, volume, 0);
}
VoiceCommand order(Kind kind, uint64_t id) {
    VoiceCommand c{};
    c.kind = kind;
    c.voice = id;
    return c;
}

class SoundMixTest : public ::testing::Test {
protected:
    // Voices speak for a second ("voice_long" for three), everything else half a second.
    SoundMix mix{[](const std::string& clip) {
        if (clip == "voice_long") return 3.0f;
        return clip.starts_with("voice_") ? 1.0f : 0.5f;
    }};
    // One update at `now`: what the backend is told, as "start 3", "stop 2", "release 3".
    std::vector<std::string> at(double now, std::vector<VoiceCommand> asked = {}) {
        out.clear();
        mix.advance(now, out);
        mix.take(asked, now, out);
        std::vector<std::string> said;
        for (const VoiceCommand& c : out) {
            const char* k = c.kind == Kind::Start ? "start " : c.kind == Kind::Stop ? "stop " :
                            c.kind == Kind::Release ? "release " : "volume ";
            said.push_back(k + std::to_string(c.voice));
        }
        return said;
    }
    using Said = std::vector<std::string>;
    std::vector<VoiceCommand> out;
};

// A is the duck's fall: a cue asked for while the rest is up starts that late.
constexpr double A = SoundMix::kDuckAttack + 1e-4;

TEST_F(SoundMixTest, ACueAskedForWhileAVoiceSpeaksWaitsWithItsJingleAndCutsTheTuneBefore) {
    EXPECT_EQ(at(0, {start(1, "voice_yay"), start(2, "cheer_chime1")}), Said{});
    EXPECT_EQ(at(A), (Said{"start 1", "start 2"}));   // speaks until A + 1
    EXPECT_FALSE(out[0].ducks);
    EXPECT_FALSE(out[1].ducks);
    // Half a second in, the next cue: nothing heard of it yet.
    EXPECT_EQ(at(0.5, {start(3, "voice_super"), start(4, "cheer_chime2")}), Said{});
    EXPECT_EQ(mix.waiting(), 1u);
    EXPECT_EQ(at(1.1), Said{});   // the first voice has just ended: a short breath
    // Its turn: the first cue's tune stops, voice and jingle start together.
    EXPECT_EQ(at(1.15), (Said{"stop 2", "start 3", "start 4"}));
    EXPECT_TRUE(mix.speaking(2.14));
    EXPECT_FALSE(mix.speaking(2.16));
    // Once quiet and the rest back up, a cue waits the duck's fall again.
    EXPECT_EQ(at(2.6, {start(5, "voice_yay"), start(6, "cheer_chime3")}), Said{});
    EXPECT_EQ(at(2.6 + A), (Said{"stop 4", "start 5", "start 6"}));
}

TEST_F(SoundMixTest, TheQueueKeepsTheNewestFewDropsTheStaleAndForgetsWhatWasStopped) {
    at(0, {start(1, "voice_long")});
    EXPECT_EQ(at(0.2, {start(2, "voice_a")}), Said{"start 1"});   // speaks until 3.2
    at(0.3, {start(3, "voice_b")});
    at(0.4, {start(4, "voice_c")});    // pushes voice 2 out
    EXPECT_EQ(mix.waiting(), SoundMix::kWaiting);
    at(0.5, {order(Kind::Stop, 3)});   // stopped before it was heard
    EXPECT_EQ(mix.waiting(), 1u);
    // At 3 voice 4 has waited 2.6 s: dropped before its turn.
    EXPECT_EQ(at(3.0), Said{});
    EXPECT_EQ(at(3.2), Said{});
    EXPECT_EQ(mix.waiting(), 0u);

    // A waiting voice whose scene went plays in its turn, and rings out.
    at(4, {start(5, "voice_a")});
    EXPECT_EQ(at(4.2, {start(6, "voice_b")}), Said{"start 5"});   // speaks until 5.2
    EXPECT_EQ(at(4.3, {order(Kind::Release, 6)}), Said{});
    EXPECT_EQ(at(5.35), (Said{"start 6", "release 6"}));
    // Stopping the voice that speaks frees the channel at once.
    at(5.4, {start(7, "voice_c")});
    EXPECT_EQ(at(5.5, {order(Kind::Stop, 6)}), Said{"stop 6"});
    EXPECT_EQ(at(5.65), Said{"start 7"});
}

TEST_F(SoundMixTest, EverythingButTheCueStepsBackWhileAVoiceSpeaksWithShortFades) {
    EXPECT_EQ(at(0, {start(1, "music", true), start(2, "truck_move", true)}), (Said{"start 1", "start 2"}));
    EXPECT_TRUE(out[0].ducks);
    EXPECT_TRUE(out[1].ducks);
    at(1, {start(3, "voice_yay"), start(4, "cheer_chime1")});
    EXPECT_FLOAT_EQ(mix.duck(), 1);
    EXPECT_EQ(at(1 + SoundMix::kDuckAttack / 2), Said{});
    EXPECT_NEAR(mix.duck(), (1 + SoundMix::kDuckGain) / 2, 1e-3);
    // Down before the first word.
    EXPECT_EQ(at(1 + A), (Said{"start 3", "start 4"}));
    EXPECT_FLOAT_EQ(mix.duck(), SoundMix::kDuckGain);
    at(1.9);
    EXPECT_FLOAT_EQ(mix.duck(), SoundMix::kDuckGain);
    // The voice ends just after 2: the rest comes back over the release.
    at(1.99);
    EXPECT_FLOAT_EQ(mix.duck(), SoundMix::kDuckGain);
    at(2 + SoundMix::kDuckRelease / 2);
    EXPECT_NEAR(mix.duck(), (1 + SoundMix::kDuckGain) / 2, 0.05);
    at(2 + SoundMix::kDuckRelease);
    EXPECT_FLOAT_EQ(mix.duck(), 1);
    // A voice a parent turned off holds nothing back and waits for nothing.
    EXPECT_EQ(at(3, {start(5, "voice_super", false, 0)}), (Said{"stop 4", "start 5"}));
    at(3.1);
    EXPECT_FLOAT_EQ(mix.duck(), 1);
}

TEST_F(SoundMixTest, AnEffectRepeatedQuicklyIsSofterStepByStepButAlwaysHeard) {
    struct Row {
        double at;
        float gain;
    };
    const Row rows[] = {{0, 1}, {0.4, 0.7f}, {0.8, 0.49f}, {1.2, 0.343f}, {1.6, 0.3f}, {2.0, 0.3f},
                        {2.7, 1}};   // a pause of 0.7 s: full again
    uint64_t id = 1;
    for (const Row& r : rows) {
        EXPECT_EQ(at(r.at, {order(Kind::Stop, 1), start(1, "spray")}), (Said{"stop 1", "start 1"})) << r.at;
        EXPECT_NEAR(out[1].gain, r.gain, 1e-4) << r.at;
        // Another clip at the same moment keeps its own count.
        at(r.at, {start(100 + id++, "click")});
        EXPECT_NEAR(out[0].gain, r.gain, 1e-4) << r.at;
    }
    // A loop started again is never stepped down.
    at(3, {start(50, "truck_move", true)});
    at(3.1, {order(Kind::Stop, 50), start(50, "truck_move", true)});
    EXPECT_FLOAT_EQ(out[1].gain, 1);
}

}  // namespace
}  // namespace sc

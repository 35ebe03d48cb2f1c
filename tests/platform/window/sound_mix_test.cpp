// The rules of the mix, on a clock of the test's own: one voice at a time,
// the rest stepping back while it speaks, quick repeats softer.

#include <gtest/gtest.h>

#include "platform/window/sound_mix.hpp"

namespace sc {
namespace {

using Kind = VoiceCommand::Kind;

VoiceCommand start(uint64_t id, const char* clip, bool loop = false, float volume = 1) {
    return {Kind::Start, id, clip, loop, volume, 0};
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

TEST_F(SoundMixTest, ACueAskedForWhileAVoiceSpeaksWaitsWithItsJingleAndCutsTheTuneBefore) {
    EXPECT_EQ(at(0, {start(1, "voice_yay"), start(2, "cheer_chime1")}), (Said{"start 1", "start 2"}));
    EXPECT_FALSE(out[0].ducks);
    EXPECT_FALSE(out[1].ducks);
    // Half a second in, the next cue: nothing heard of it yet.
    EXPECT_EQ(at(0.5, {start(3, "voice_super"), start(4, "cheer_chime2")}), Said{});
    EXPECT_EQ(mix.waiting(), 1u);
    EXPECT_EQ(at(1.05), Said{});   // the first voice has just ended: a short breath
    // Its turn: the first cue's tune stops, voice and jingle start together.
    EXPECT_EQ(at(1.12), (Said{"stop 2", "start 3", "start 4"}));
    EXPECT_TRUE(mix.speaking(2.1));
    EXPECT_FALSE(mix.speaking(2.13));
    // Once quiet, a cue plays at once.
    EXPECT_EQ(at(2.5, {start(5, "voice_yay"), start(6, "cheer_chime3")}), (Said{"stop 4", "start 5", "start 6"}));
}

TEST_F(SoundMixTest, TheQueueKeepsTheNewestFewDropsTheStaleAndForgetsWhatWasStopped) {
    at(0, {start(1, "voice_long")});   // speaks until 3
    at(0.2, {start(2, "voice_a")});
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
    at(4.2, {start(6, "voice_b")});
    EXPECT_EQ(at(4.3, {order(Kind::Release, 6)}), Said{});
    EXPECT_EQ(at(5.15), (Said{"start 6", "release 6"}));
    // Stopping the voice that speaks frees the channel at once.
    at(5.2, {start(7, "voice_c")});
    EXPECT_EQ(at(5.3, {order(Kind::Stop, 6)}), Said{"stop 6"});
    EXPECT_EQ(at(5.45), Said{"start 7"});
}

TEST_F(SoundMixTest, EverythingButTheCueStepsBackWhileAVoiceSpeaksWithShortFades) {
    EXPECT_EQ(at(0, {start(1, "music", true), start(2, "truck_move", true)}), (Said{"start 1", "start 2"}));
    EXPECT_TRUE(out[0].ducks);
    EXPECT_TRUE(out[1].ducks);
    at(1, {start(3, "voice_yay"), start(4, "cheer_chime1")});
    EXPECT_FLOAT_EQ(mix.duck(), 1);
    at(1 + SoundMix::kDuckAttack / 2);
    EXPECT_NEAR(mix.duck(), (1 + SoundMix::kDuckGain) / 2, 1e-3);
    at(1 + SoundMix::kDuckAttack + 1e-4);
    EXPECT_FLOAT_EQ(mix.duck(), SoundMix::kDuckGain);
    at(1.9);
    EXPECT_FLOAT_EQ(mix.duck(), SoundMix::kDuckGain);
    // The voice ends at 2: the rest comes back over the release (from the update before).
    at(1.99);
    EXPECT_FLOAT_EQ(mix.duck(), SoundMix::kDuckGain);
    at(2 + SoundMix::kDuckRelease / 2);
    EXPECT_NEAR(mix.duck(), (1 + SoundMix::kDuckGain) / 2, 0.05);
    at(2 + SoundMix::kDuckRelease);
    EXPECT_FLOAT_EQ(mix.duck(), 1);
    // A voice a parent turned off holds nothing back.
    at(3, {start(5, "voice_super", false, 0)});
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

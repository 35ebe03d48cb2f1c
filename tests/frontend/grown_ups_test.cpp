// The grown-ups' gate: its question, how a tap is read, what passes it and
// what closes it, the hold on the game, and the sound settings behind it.

#include "frontend/grown_ups.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "core/sound_channel_names.hpp"
#include "support/engine_fixture.hpp"

namespace sc::test {
namespace {

class GrownUpsTest : public EngineTest {
protected:
    GrownUpsTest() { engine.add_overlay(&gate); }

    const OverlayBox* box(const std::string& name) {
        static std::vector<OverlayBox> all;
        all = gate.boxes(engine.screen_width(), engine.screen_height());
        for (const OverlayBox& b : all)
            if (b.name == name) return &b;
        return nullptr;
    }
    void tap(Vec2 at, Vec2 release_at) {
        engine.input().press(at);
        engine.step(kFrame);
        engine.input().move(release_at);
        engine.input().release();
        engine.step(kFrame);
    }
    void tap(Vec2 at) { tap(at, at); }
    void tap(const std::string& name) {
        const OverlayBox* b = box(name);
        ASSERT_NE(b, nullptr) << name;
        tap(b->centre());
    }
    void answer() {
        std::vector<int> digits = gate.answer();
        for (int d : digits) tap(std::to_string(d));
    }

    GrownUps gate{settings, log, 7};
    int passed = 0;
};

TEST_F(GrownUpsTest, TheQuestionSaysItsSixDigitsInWordsAndChangesEveryTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(gate.ask([] {}));
        const std::vector<int>& a = gate.answer();
        ASSERT_EQ(a.size(), size_t(GrownUps::kAnswerLength));
        std::string words;
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_TRUE(a[k] >= 1 && a[k] <= 9) << a[k];
            if (k) {
                EXPECT_NE(a[k], a[k - 1]) << "the same digit twice in a row";
            }
            words += std::string(k ? ", " : "") + GrownUps::word(a[k]);
        }
        EXPECT_EQ(gate.question(), "Grown-ups: tap " + words);
        std::string before = gate.question();
        seen.insert(before);
        gate.close();
        ASSERT_TRUE(gate.ask([] {}));
        EXPECT_NE(gate.question(), before) << "two openings in a row ask the same";
        gate.close();
    }
    EXPECT_EQ(seen.size(), 20u);
}

// The questions follow the seed: a seeded run asks the same ones, another
// seed others.
TEST_F(GrownUpsTest, TheQuestionsFollowTheSeed) {
    auto first_questions = [&](uint64_t seed) {
        GrownUps g(settings, log, seed);
        std::string all;
        for (int i = 0; i < 3; ++i) {
            g.ask([] {});
            all += g.question() + "\n";
            g.close();
        }
        return all;
    };
    EXPECT_EQ(first_questions(7), first_questions(7));
    std::set<std::string> firsts;
    for (uint64_t seed = 1; seed <= 10; ++seed) firsts.insert(first_questions(seed));
    EXPECT_EQ(firsts.size(), 10u);
}

// A child mashing the keypad: random taps on the nine keys, attempt after
// attempt, each as soon as the gate opens again.
TEST_F(GrownUpsTest, AKeypadMasherAlmostNeverPasses) {
    std::mt19937_64 child(2024);
    int attempts = 0, passes = 0;
    while (attempts < 10000) {
        // The pause is waited out in one step: only the attempts count here.
        while (gate.shut_for() > 0) engine.step(gate.shut_for() + 0.1f);
        ASSERT_TRUE(gate.ask([&] { ++passes; }));
        ++attempts;
        while (gate.up()) tap(std::to_string(1 + int(child() % 9)));
    }
    // A masher of the keys alone passes once in about half a million attempts.
    EXPECT_LE(passes, 1) << "in " << attempts << " attempts";
}

// After a wrong answer the gate stays shut for a while of play, longer for
// each further wrong answer in a row; the close button is no wrong answer,
// and a right one starts the count again.
TEST_F(GrownUpsTest, TheGateStaysShutLongerAfterEachWrongAnswerInARow) {
    auto wait_open = [&] {
        float shut = gate.shut_for();
        if (shut > 0) seconds(shut + 0.1f);
        return shut;
    };
    const float expected[] = {3, 6, 12, 24, 30, 30};
    for (float want : expected) {
        SCOPED_TRACE(want);
        ASSERT_TRUE(gate.ask([] {}));
        tap(Vec2{20, 20});
        EXPECT_NEAR(gate.shut_for(), want, 0.05f);
        seconds(want - 0.5f);
        EXPECT_FALSE(gate.ask([] {})) << "still shut";
        wait_open();
    }
    EXPECT_EQ(gate.wrong_in_a_row(), 6);
    ASSERT_TRUE(gate.ask([] {}));
    tap("close");
    EXPECT_EQ(gate.shut_for(), 0.0f) << "closing is no wrong answer";
    ASSERT_TRUE(gate.ask([] {}));
    answer();
    EXPECT_EQ(gate.wrong_in_a_row(), 0);
    ASSERT_TRUE(gate.ask([] {}));
    tap(Vec2{20, 20});
    EXPECT_NEAR(gate.shut_for(), GrownUps::kShutAfterWrong, 0.05f) << "a right answer starts the count again";
}

TEST_F(GrownUpsTest, ARightAnswerRunsWhatWaitedOnceAndClosesTheGate) {
    ASSERT_TRUE(gate.ask([this] { ++passed; }));
    EXPECT_TRUE(engine.overlay_up() == &gate);
    uint64_t sounds = engine.ui_sounds().last_number();
    answer();
    // Each key answered its tap.
    EXPECT_EQ(engine.ui_sounds().last_number(), sounds + GrownUps::kAnswerLength);
    EXPECT_EQ(engine.ui_sounds().recent().back().clip, kKeyTapSound);
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(gate.up());
    EXPECT_TRUE(log.contains("gate: passed"));
    engine.step(kFrame);
    EXPECT_EQ(passed, 1);
}

// Every way a tap can go wrong closes the gate and runs nothing; the close
// button too. A press on one key released on another is no tap on either.
TEST_F(GrownUpsTest, AnythingButTheNextDigitClosesTheGateAndRunsNothing) {
    struct Case {
        const char* what;
        std::function<void()> taps;
    } cases[] = {
        {"the close button", [&] { tap("close"); }},
        {"a wrong digit", [&] { tap(std::to_string(gate.answer()[0] % 9 + 1)); }},
        {"the right digits in the wrong order", [&] {
             tap(std::to_string(gate.answer()[1]));
         }},
        {"the first digit twice", [&] {
             tap(std::to_string(gate.answer()[0]));
             tap(std::to_string(gate.answer()[0]));
         }},
        {"outside the panel", [&] { tap(Vec2{20, 20}); }},
        {"on the panel beside the keys", [&] { tap(Vec2{float(engine.screen_width()) / 2 - 500, float(engine.screen_height()) / 2}); }},
        {"pressed on the right key, let go on another", [&] {
             tap(box(std::to_string(gate.answer()[0]))->centre(), box(std::to_string(gate.answer()[1]))->centre());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seconds(gate.shut_for() + 0.1f);   // the hold after a wrong answer
        ASSERT_TRUE(gate.ask([this] { ++passed; }));
        c.taps();
        EXPECT_FALSE(gate.up());
        EXPECT_EQ(passed, 0);
    }
}

TEST_F(GrownUpsTest, TheGameHoldsStillWhileTheGateIsUpAndStaysShutAfterAWrongAnswer) {
    float t = engine.time().time;
    ASSERT_TRUE(gate.ask([] {}));
    frames(120);
    EXPECT_EQ(engine.time().time, t) << "no game time passes behind the gate";
    tap(Vec2{20, 20});
    EXPECT_FALSE(gate.up());
    EXPECT_FALSE(gate.ask([] {})) << "a wrong answer keeps the gate shut for a moment";
    seconds(GrownUps::kShutAfterWrong + 0.1f);
    EXPECT_TRUE(gate.ask([] {}));
    EXPECT_FALSE(gate.ask([] {})) << "a second request while it is up is not queued";
}

TEST_F(GrownUpsTest, OnlyARightAnswerOpensTheLinkBehindIt) {
    RecordingLinkOpener inner(log);
    GatedLinkOpener links(inner, gate);
    links.open("market://details?id=a");
    EXPECT_TRUE(inner.opened.empty());
    links.open("market://details?id=b");   // while the gate is up: not queued
    answer();
    EXPECT_EQ(inner.opened, (std::vector<std::string>{"market://details?id=a"}));
    EXPECT_EQ(recording_opener(&links), &inner);
}

TEST_F(GrownUpsTest, TheSoundSettingsTurnEachChannelOffAndOnAtOnce) {
    ASSERT_TRUE(gate.open_sound_settings());
    answer();
    ASSERT_EQ(gate.mode(), GrownUps::Mode::Sound);
    struct Case {
        const char* box;
        const char* key;
        const char* clip;
    } cases[] = {{"music", "mute_music", "music"}, {"voices", "mute_voices", "voice_yay"}, {"effects", "mute_effects", "click"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(game_sound_channels().gain(settings, c.clip), 1.0f);
        tap(c.box);
        EXPECT_EQ(settings.get(c.key), 1);
        EXPECT_EQ(game_sound_channels().gain(settings, c.clip), 0.0f);
        EXPECT_EQ(box(c.box)->text, "off");
    }
    tap("music");
    EXPECT_EQ(settings.get("mute_music"), 0);
    EXPECT_EQ(game_sound_channels().gain(settings, "music"), 1.0f);
    EXPECT_EQ(game_sound_channels().gain(settings, "voice_yay"), 0.0f) << "each channel on its own";
    tap("close");
    EXPECT_FALSE(gate.up());
}

TEST(SoundChannels, ClipsBelongToTheirChannelByName) {
    struct Case {
        const char* clip;
        SoundChannel channel;
    } cases[] = {{"music", SoundChannel::Music},           {"voice_great_job", SoundChannel::Voices},
                 {"greet3", SoundChannel::Voices},         {"task3", SoundChannel::Effects},
                 {"cheer_chime1", SoundChannel::Effects},  {"truck_move", SoundChannel::Effects},
                 {"click", SoundChannel::Effects}};
    for (const Case& c : cases) EXPECT_EQ(game_sound_channels().channel_of(c.clip), c.channel) << c.clip;
}

}  // namespace
}  // namespace sc::test

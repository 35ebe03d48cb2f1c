// The grown-ups' gate: its question, how a tap is read, what passes it and
// what closes it, the hold on the game, and the sound settings behind it.

#include "platform/grown_ups.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sound_channels.hpp"
#include "support/engine_fixture.hpp"

namespace sc::test {
namespace {

class GrownUpsTest : public EngineTest {
protected:
    // Registering the gate as an overlay is what lets the engine's steps bring it the pointer. The
    // helpers below therefore tap through the engine's input instead of calling the gate directly.
    GrownUpsTest() { engine.add_overlay(&gate); }

    const OverlayBox* box(const std::string& name) {
        // The boxes are laid out anew on each call and kept in this static list, so the returned
        // pointer is good only until the next call of box.
        static std::vector<OverlayBox> all;
        all = gate.boxes(engine.screen_width(), engine.screen_height());
        for (const OverlayBox& b : all)
            if (b.name == name) return &b;
        return nullptr;
    }
    // Press and release fall in separate steps, as with a real finger, and the pointer is moved
    // before it is let go. With two different points this makes a press on one key that ends on
    // another.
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
        // A failed ASSERT leaves only this helper; the test that called it goes on without the
        // tap.
        ASSERT_NE(b, nullptr) << name;
        tap(b->centre());
    }
    void answer() {
        // The digits are copied because the taps change the gate while the loop runs, and the last
        // right one closes it.
        std::vector<int> digits = gate.answer();
        for (int d : digits) tap(std::to_string(d));
    }

    GrownUps gate{settings, log, 7};
    int passed = 0;
};

TEST_F(GrownUpsTest, TheQuestionSaysItsThreeDifferentDigitsInWordsAndChangesEveryTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        // Each round opens the gate twice: once to check and collect a question, and once to
        // compare it with the one just before.
        ASSERT_TRUE(gate.ask([] {}));
        const std::vector<int>& a = gate.answer();
        ASSERT_EQ(a.size(), 3u);
        EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 3u);
        EXPECT_EQ(gate.question(), std::string("Grown-ups: tap ") + GrownUps::word(a[0]) + ", " +
                                       GrownUps::word(a[1]) + ", " + GrownUps::word(a[2]));
        std::string before = gate.question();
        seen.insert(before);
        gate.close();
        ASSERT_TRUE(gate.ask([] {}));
        EXPECT_NE(gate.question(), before) << "two openings in a row ask the same";
        gate.close();
    }
    // At least 16 of the 20 collected questions must differ. A later repeat is allowed, as long as
    // two openings in a row do not ask the same.
    EXPECT_GT(seen.size(), 15u);
}

TEST_F(GrownUpsTest, ARightAnswerRunsWhatWaitedOnceAndClosesTheGate) {
    ASSERT_TRUE(gate.ask([this] { ++passed; }));
    EXPECT_TRUE(engine.overlay_up() == &gate);
    answer();
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(gate.up());
    EXPECT_TRUE(log.contains("gate: passed"));
    // A further step shows that the waiting call was used up and does not run again.
    engine.step(kFrame);
    EXPECT_EQ(passed, 1);
}

// Every way a tap can go wrong closes the gate and runs nothing; the close
// button too. A press on one key released on another is no tap on either.
TEST_F(GrownUpsTest, AnythingButTheNextDigitClosesTheGateAndRunsNothing) {
    // The taps are stored as functions because the answer exists only once the gate has asked;
    // they read it when run. For the wrong digit, d % 9 + 1 gives the next digit, with 9 going to
    // 1, so it cannot equal the right one.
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
             // The first tap was right, so the gate is still up and waits for the second digit.
             // The three digits differ, which makes the repeat wrong.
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
        // Without this wait the gate would still be shut from the case before, and the ask below
        // would be refused.
        seconds(GrownUps::kShutAfterWrong + 0.1f);   // the hold after a wrong answer
        ASSERT_TRUE(gate.ask([this] { ++passed; }));
        c.taps();
        EXPECT_FALSE(gate.up());
        EXPECT_EQ(passed, 0);
    }
}

TEST_F(GrownUpsTest, TheGameHoldsStillWhileTheGateIsUpAndStaysShutAfterAWrongAnswer) {
    float t = engine.time().time;
    ASSERT_TRUE(gate.ask([] {}));
    // The engine is stepped 120 times, yet its clock must show exactly the same value, so the
    // comparison needs no tolerance.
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
    // The second link was refused while the gate was up, so the right answer opens the first one
    // alone.
    EXPECT_EQ(inner.opened, (std::vector<std::string>{"market://details?id=a"}));
    // The lookup sees through the gated opener to the recording one inside it.
    EXPECT_EQ(recording_opener(&links), &inner);
}

TEST_F(GrownUpsTest, TheSoundSettingsTurnEachChannelOffAndOnAtOnce) {
    ASSERT_TRUE(gate.open_sound_settings());
    // The settings lie behind the same question as the links; only the right answer switches the
    // gate into its sound mode instead of closing it.
    answer();
    ASSERT_EQ(gate.mode(), GrownUps::Mode::Sound);
    struct Case {
        const char* box;
        const char* key;
        const char* clip;
    } cases[] = {{"music", "mute_music", "music"}, {"voices", "mute_voices", "voice_yay"}, {"effects", "mute_effects", "click"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(channel_gain(settings, c.clip), 1.0f);
        tap(c.box);
        // What is stored is the mute, so 1 means silent and the gain drops from 1 to 0 with the
        // same tap.
        EXPECT_EQ(settings.get(c.key), 1);
        EXPECT_EQ(channel_gain(settings, c.clip), 0.0f);
        EXPECT_EQ(box(c.box)->text, "off");
    }
    // All three channels are muted after the loop. A second tap on music brings back that channel
    // and leaves the voices at 0.
    tap("music");
    EXPECT_EQ(settings.get("mute_music"), 0);
    EXPECT_EQ(channel_gain(settings, "music"), 1.0f);
    EXPECT_EQ(channel_gain(settings, "voice_yay"), 0.0f) << "each channel on its own";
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
    // Names starting with "voice_" and the greeting clip go to the voices, "music" to its own
    // channel and the other names here to the effects. A trailing number decides nothing: greet3
    // and task3 part ways.
    for (const Case& c : cases) EXPECT_EQ(channel_of(c.clip), c.channel) << c.clip;
}

}  // namespace
}  // namespace sc::test

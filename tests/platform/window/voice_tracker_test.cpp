// What the sound backend is told to do as the engine's audio sources change.

#include <gtest/gtest.h>

#include "platform/window/voice_tracker.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

class VoiceTrackerTest : public test::EngineTest {
protected:
    AudioSource& source(const char* name, const char* clip, float length = 1, bool loop = false) {
        GameObject& o = engine.create_object(name);
        AudioSource& a = o.add<AudioSource>();
        a.clip = clip;
        a.length = length;
        a.loop = loop;
        return a;
    }
    // One frame, then what the tracker asks for, as "start clip", "stop", "volume 0.5".
    std::vector<std::string> frame(float dt = test::kFrame) {
        engine.step(dt);
        std::vector<VoiceCommand> out;
        tracker.update(engine, out);
        std::vector<std::string> said;
        for (auto& c : out) {
            switch (c.kind) {
            case VoiceCommand::Kind::Start: said.push_back("start " + c.clip + (c.loop ? " loop" : "")); break;
            case VoiceCommand::Kind::Stop: said.push_back("stop"); break;
            case VoiceCommand::Kind::Volume: said.push_back("volume " + std::to_string(c.volume).substr(0, 3)); break;
            case VoiceCommand::Kind::Release: said.push_back("release"); break;
            }
        }
        return said;
    }
    using Said = std::vector<std::string>;
    VoiceTracker tracker;
};

TEST_F(VoiceTrackerTest, PlayStartsOnceAndPlayAgainRestarts) {
    AudioSource& a = source("click", "click", 0.2f);
    EXPECT_EQ(frame(), Said{});
    a.play();
    EXPECT_EQ(frame(), Said{"start click"});
    EXPECT_EQ(frame(), Said{});
    a.play();
    a.play();   // twice in one frame: one restart
    // A restart is told as a stop and then a start, so the old voice is let go before the new one
    // begins.
    EXPECT_EQ(frame(), (Said{"stop", "start click"}));
}

TEST_F(VoiceTrackerTest, StopSilencesButAOneShotPastItsLengthRingsOut) {
    AudioSource& shot = source("cheer", "greet1", 0.1f);
    AudioSource& tune = source("music", "tune", 5, true);
    shot.play();
    tune.play();
    EXPECT_EQ(frame(), (Said{"start greet1", "start tune loop"}));
    // The one-shot's data length runs out: the engine stops it, the sound may go on.
    EXPECT_EQ(frame(0.2f), Said{});
    EXPECT_FALSE(shot.playing);
    // An explicit stop() silences the voice, unlike the end of the one-shot's length above, which
    // gave no command.
    tune.stop();
    EXPECT_EQ(frame(), Said{"stop"});
    EXPECT_EQ(tracker.voices(), 1u);   // the ringing one-shot
}

TEST_F(VoiceTrackerTest, FollowsVolumeAndStopsWhenTheObjectGoesOrHides) {
    AudioSource& a = source("pump", "pump", 3, true);
    a.play();
    // Uses up the start command, so the next frame shows the volume change alone.
    frame();
    a.volume = 0.5f;
    EXPECT_EQ(frame(), Said{"volume 0.5"});
    a.volume = 3;   // heard clamped
    EXPECT_EQ(frame(), Said{"volume 1.0"});

    engine.find("pump")->set_active(false);
    EXPECT_EQ(frame(), Said{"stop"});

    AudioSource& b = source("mixer", "mixer", 3, true);
    b.play();
    frame();
    // Destroying the object ends the voice just as hiding did, and with the pump's voice already
    // gone the count falls to 0.
    engine.find("mixer")->destroy();
    EXPECT_EQ(frame(), Said{"stop"});
    EXPECT_EQ(tracker.voices(), 0u);
}

// The scene changes as a cheer plays: the cheer and its jingle finish, a click is cut.
TEST_F(VoiceTrackerTest, ACuesVoiceAndJingleOutliveTheirObjectAClickDoesNot) {
    source("greet1", "voice_yay", 1.2f).play();
    source("task1", "cheer_chime1", 1).play();
    source("click", "click", 0.2f).play();
    EXPECT_EQ(frame(), (Said{"start voice_yay", "start cheer_chime1", "start click"}));
    for (const char* name : {"greet1", "task1", "click"}) engine.find(name)->destroy();
    EXPECT_EQ(frame(), (Said{"release", "release", "stop"}));
    EXPECT_EQ(tracker.voices(), 0u);
}

// A channel turned off in the parents' settings silences its voices at once
// and only them; they play on unheard and are heard again when it is back on.
TEST_F(VoiceTrackerTest, AChannelTurnedOffIsSilencedAtOnceAndBackWhenOn) {
    AudioSource& music = source("bg", "music", 10, true);
    AudioSource& cheer = source("cheer", "voice_yay", 1);
    music.play();
    EXPECT_EQ(frame(), Said{"start music loop"});
    settings.set("mute_music", 1);
    EXPECT_EQ(frame(), Said{"volume 0.0"});
    cheer.play();
    // Only the music is off, so the cheer starts with no volume command.
    EXPECT_EQ(frame(), Said{"start voice_yay"});
    settings.set("mute_voices", 1);
    // One command, for the cheer: the music is at 0 already and is not told again.
    EXPECT_EQ(frame(), Said{"volume 0.0"});
    settings.set("mute_music", 0);
    // The music returns to its source's own volume, 1.0 here, while the cheer stays silent and
    // gets no command.
    EXPECT_EQ(frame(), Said{"volume 1.0"});
    EXPECT_TRUE(music.playing);
}

TEST_F(VoiceTrackerTest, ASourceAlreadyPlayingWhenFirstSeenJoinsMidway) {
    AudioSource& a = source("music", "tune", 10, true);
    a.play();
    // Steps the engine directly instead of calling frame(), so the source has played for a second
    // before the tracker first sees it.
    engine.step(1);
    std::vector<VoiceCommand> out;
    tracker.update(engine, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, VoiceCommand::Kind::Start);
    // The start carries the position in the clip, about 1 second here, so the voice joins where
    // the source is and not at the beginning.
    EXPECT_NEAR(out[0].offset, 1.0f, 0.05f);
}

TEST_F(VoiceTrackerTest, ASourceWithNoClipIsNeverStarted) {
    AudioSource& a = source("mute", "");
    a.play();
    EXPECT_EQ(frame(), Said{});
}

TEST_F(VoiceTrackerTest, AParticleSystemsSoundGoesWithItAndHasAVoiceOfItsOwn) {
    GameObject& o = engine.create_object("pour");
    AudioSource& click = o.add<AudioSource>();
    click.clip = "click";
    click.length = 0.1f;
    ParticleSystem& p = o.add<ParticleSystem>();
    p.loop = true;
    p.sound = "pour_sand";
    p.play();
    click.play();
    // Two voices for one object: the source's one-shot and the particle system's sound, which
    // takes over the system's loop flag.
    EXPECT_EQ(frame(), (Said{"start click", "start pour_sand loop"}));
    EXPECT_EQ(frame(), Said{});
    p.stop();
    EXPECT_EQ(frame(), Said{"stop"});
    ParticleSystem& quiet = engine.create_object("dust").add<ParticleSystem>();
    quiet.play();   // no sound: nothing to start
    EXPECT_EQ(frame(), Said{});
}

TEST_F(VoiceTrackerTest, TheEnginesOwnSoundsStartOnceEachAndAreLetGo) {
    engine.ui_sounds().play(kNotYetSound);
    engine.ui_sounds().play(kReturnHomeSound);
    EXPECT_EQ(frame(), (Said{"start not_yet", "start return_home"}));
    EXPECT_EQ(frame(), Said{});
    engine.ui_sounds().play(kNotYetSound);
    // Playing the same sound again adds a voice and does not restart the first, so there is no
    // stop before this start.
    EXPECT_EQ(frame(), Said{"start not_yet"});
    // A step of kUiSeconds brings all three voices, not_yet twice and return_home once, to the age
    // at which they are let go.
    EXPECT_EQ(frame(VoiceTracker::kUiSeconds), (Said{"stop", "stop", "stop"}));
}

}  // namespace
}  // namespace sc

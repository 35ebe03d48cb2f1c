// The one music object of a run.

#include <gtest/gtest.h>

#include <string>

#include "decor/bg_sound_controller.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

// A scene with its own music object.
std::string scene_with_music() {
    return R"({"objects": [
        {"name": "music", "audio": {"clip": "music", "length": 30, "loop": true, "play_on_awake": true},
         "behaviours": [{"class": "BgSoundController"}]},
        {"name": "here"}]})";
}

class BgSoundControllerTest : public test::EngineTest {
protected:
    // Objects already marked for destruction can still be in the engine's list, so they are
    // skipped and the count covers the ones that will remain.
    int music_objects() const {
        int n = 0;
        for (auto& o : engine.objects())
            if (!o->destroying() && o->get_behaviour<BgSoundController>()) ++n;
        return n;
    }
};

TEST_F(BgSoundControllerTest, ASecondSceneWithMusicLeavesOneAndTheNewcomerIsNeverHeard) {
    ASSERT_TRUE(load_fixture("a", scene_with_music()));
    frames(2);
    BgSoundController* first = BgSoundController::instance();
    ASSERT_NE(first, nullptr);
    // This reference is used across the later scene loads, which works only because the first
    // music object outlives its scene.
    GameObject& music = first->object();
    EXPECT_TRUE(music.audio().playing);
    EXPECT_EQ(music.audio().plays, 1u);

    // The same scene again, then another one with music: the first stays and plays on.
    for (const char* next : {"a", "b"}) {
        ASSERT_TRUE(load_fixture(next, scene_with_music()));
        GameObject* newcomer = nullptr;
        // Both objects are called "music", so the newcomer is told apart by its address. The
        // search comes before the next frame, while the doomed object is still listed.
        for (auto& o : engine.objects())
            if (o->name() == "music" && o.get() != &music) newcomer = o.get();
        ASSERT_NE(newcomer, nullptr);
        EXPECT_TRUE(newcomer->destroying());
        // The clip is set to play on awake, so zero plays means the duplicate was stopped before
        // its audio could begin, not silenced afterwards.
        EXPECT_EQ(newcomer->audio().plays, 0u) << "a second copy of the music was started";
        frames(1);
        EXPECT_EQ(music_objects(), 1);
        EXPECT_EQ(BgSoundController::instance(), first);
        // Only the duplicate music object goes; the rest of the new scene must still arrive.
        EXPECT_EQ(engine.find("here")->name(), "here");
        EXPECT_TRUE(music.audio().playing);
        EXPECT_EQ(music.audio().plays, 1u);  // not restarted
    }
}

}  // namespace
}  // namespace sc

#include "frontend/scene1.hpp"

#include <string>

#include "ads/zelo_ads_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr const char* kMainMenu = "mainmenu";

constexpr Vec3 kJobPulse{0.9f, 1.1f, 0};
constexpr float kJobPulseTime = 1.5f;
constexpr float kJobPulseDelay = 0.5f;

constexpr Color kLockShown{1, 1, 1, 1};
constexpr Color kLockHidden{1, 1, 1, 0};
constexpr Color kJobOpen{1, 1, 1, 1};
constexpr Color kJobDimmed{1, 1, 1, 0.5f};

// Share of the bar's length filled per second.
constexpr float kFillRate = 0.3f;
constexpr Rect kEmptyBar{0, 0, 0, 1};

struct Job {
    int number;
    const char* button;
    const char* first_scene;
};
constexpr Job kJobs[] = {
    {1, "t1", "scene2"},
    {2, "t2", "scene7"},
    {3, "t3", "scene9"},
};
}  // namespace

scene1::scene1() : SceneScript({}) {}

const Operations& scene1::operations() const {
    static const Operations ops = Operations{}.add("step1", &scene1::step1);
    return ops;
}

const char* scene1::first_scene_of(int job) {
    for (const Job& j : kJobs)
        if (j.number == job) return j.first_scene;
    // step1() raises isOk only for 1 to 3, so the bar does not start for a number that ends here.
    return "";
}

void scene1::read_fields(const Fields& f) {
    f.require_ref("fill", fill);
    f.require_ref("bad", bad);
}

void scene1::awake() {
    Sprite& s = bar();
    s.clipped = true;
    // Zero width hides the bar while its height stays full; fill_bar() then changes the width
    // alone.
    s.clip = kEmptyBar;
    isOk = false;
}

void scene1::start() {
    pulse("t1", kJobPulse, kJobPulseTime, kJobPulseDelay);
    apply_lock(kLevel2Saves, "l2", "t2");
    apply_lock(kLevel3Saves, "l3", "t3");
}

// 0: the job stays shut; 1: it opens and pulses; any other stored value is
// not one this game writes, and leaves the screen as the scene data has it.
void scene1::apply_lock(const char* key, const char* lock, const char* button) {
    switch (read_progress(engine().settings(), key)) {
        case 0:
            set_color(lock, kLockShown);
            set_color(button, kJobDimmed);
            enable_button(button, false);
            break;
        case 1:
            set_color(lock, kLockHidden);
            set_color(button, kJobOpen);
            enable_button(button, true);
            pulse(button, kJobPulse, kJobPulseTime, kJobPulseDelay);
            break;
        default:
            break;
    }
}

void scene1::step1(int temp) {
    if (temp1) return;
    temp1 = true;
    GameManager& gm = GameManager::Instance();
    gm.lv = temp;
    write_log("lv" + std::to_string(gm.lv));
    if (gm.lv < 1 || gm.lv > 3) return;
    write_log(gm.lv == 1 ? "test1" : "test2");
    enable_button("t2", false);
    enable_button("t1", false);
    enable_button("t3", false);
    isOk = true;
}

void scene1::on_back_key() {
    engine().load_scene(kMainMenu);
    write_log("mainmenu");
}

void scene1::per_frame() {
    // Runs ahead of the isOk test, so count is already 0 when fill_bar() asks for the job's scene.
    GameManager::Instance().count = 0;
    if (!isOk) return;
    ref(bad).set_active(true);
    fill_bar();
}

// Grows by frame time, so the bar is full after about 3.3 s at any frame
// rate; the frame after it passes full, the job starts.
void scene1::fill_bar() {
    Sprite& s = bar();
    // The clip may end slightly past 1. With frames of 0.1 s each step adds 0.03: 33 steps give
    // about 0.99, the 34th about 1.02, and the next call falls through to the load.
    if (s.clip.w <= 1) {
        s.clip = {0, 0, s.clip.w + engine().time().delta * kFillRate, 1};
        return;
    }
    // Lowered first, so the interstitial and the load are requested once even if another frame
    // runs before the scene changes.
    isOk = false;
    ZeloAdsManager::ShowAdmobInterstitial();
    engine().load_scene(first_scene_of(GameManager::Instance().lv));
}

Sprite& scene1::bar() const { return ref(fill).sprite(); }

GameObject& scene1::ref(const ObjectRef& r) const {
    GameObject* o = r.get();
    // read_fields() only proves the reference at load time; the object can be destroyed later, so
    // each use checks it again.
    if (!o) throw ScriptError("scene1: the object \"" + r.name + "\" is gone");
    return *o;
}

}  // namespace sc

/*
 * Runs the closing menu as two independent strands begun by start: step1 drifts "balling" from
 * spot to spot, starting itself again at the end of each move, while step14 shows an interstitial
 * and brings in the buttons. The drift has no end of its own; ree and ho leave by loading another
 * scene.
 */
#include "scenes/job3/scene11.hpp"

#include <string>

#include "ads/zelo_ads_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/tween.hpp"

namespace sc {

namespace {

// --- The drift of "balling" ---
constexpr int kFirstSpot = 1;       // x = 1, 2 or 3
constexpr int kPastLastSpot = 4;
constexpr float kDriftY = -2.166f;
constexpr float kDriftTime = 6;

// --- The buttons: a column at x = 4.13, "home" on top ---
struct Slide {
    const char* button;
    Vec3 to;
};
constexpr Slide kColumn[] = {
    {"home", {4.13f, 0.99f, 0}},
    {"replay", {4.13f, -0.4f, 0}},
    {"rate_us", {4.13f, -1.86f, 0}},
};
constexpr const char* kButtons[] = {"replay", "rate_us", "home"};
constexpr Vec3 kPulse{1.07f, 1.07f, 1};
constexpr float kPulseTime = 0.6f;
constexpr float kSlideTime = 0.5f;

constexpr const char* kLevelSelect = "scene1";
constexpr const char* kMainMenu = "mainmenu";

}  // namespace

const Operations& scene11::operations() const {
    static const Operations ops = Operations{}
        .add_all(SceneScript::operations())
        .add("step1", &scene11::step1)
        .add("step14", &scene11::step14)
        .add("generateRandomNumber", &scene11::generateRandomNumber)
        .add("rate", &scene11::rate)
        .add("ree", &scene11::ree)
        .add("ho", &scene11::ho);
    return ops;
}

void scene11::start() {
    ZeloAdsManager::InitializeAdmobInterstitial();
    colour_building();
    step1();
    step14();
}

void scene11::step1() {
    // The same spot may come up twice running; the move then covers no distance, and the next draw
    // waits for it to complete.
    num = engine().random().range(kFirstSpot, kPastLastSpot);
    write_log("num" + std::to_string(num));
    move("balling", {float(num), kDriftY, 0}, kDriftTime).on_complete(*this, [this] { step1(); });
}

void scene11::step14() {
    ZeloAdsManager::ShowAdmobInterstitial();
    // An AdMob interstitial serves for one showing, so the setup is called again after it.
    ZeloAdsManager::InitializeAdmobInterstitial();
    for (const char* b : kButtons) enable_button(b, true);
    for (const char* b : kButtons) pulse(b, kPulse, kPulseTime, 0);
    for (const Slide& s : kColumn) move(s.button, s.to, kSlideTime, &ease::out_quad);
}

// Changes num alone: a drift under way keeps its target, and step1 draws again before the next
// one.
void scene11::generateRandomNumber() { num = engine().random().range(kFirstSpot, kPastLastSpot); }

void scene11::rate() { ZeloAdsManager::RateUs(); }

void scene11::ree() {
    // Off before the load, so a second tap cannot ask for it again.
    enable_button("replay", false);
    engine().load_scene(kLevelSelect);
}

void scene11::ho() {
    enable_button("home", false);
    engine().load_scene(kMainMenu);
}

}  // namespace sc

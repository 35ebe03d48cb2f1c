/*
 * Runs the menu as a title flight whose completion callback enables the buttons and starts three
 * endless tweens, followed by handlers for taps and the back key. Two flags link those handlers:
 * check lets the back key open the leave dialog, and dialog_open_ lets the yes button quit.
 * Opening the dialog or the privacy panel clears check and disables the buttons; closing either
 * one restores both.
 */
#include "frontend/mainmenu.hpp"

#include "ads/zelo_ads_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr const char* kTitle = "txt";
constexpr const char* kPlay = "play";
constexpr const char* kRate = "rate";
constexpr const char* kDialog = "dialoge";
constexpr const char* kPrivacyButton = "PrivacyPolicies";
constexpr const char* kLevelSelect = "scene1";

constexpr Vec3 kTitleLanding{-1.27f, 1.76f, 0};
constexpr float kTitleFlight = 1.0f;
// A full turn ends in the pose it began with, so the endless restart in offer_menu shows no jump.
constexpr Vec3 kRateSpin{0, 0, 360};
constexpr float kRateSpinTime = 1.0f;
constexpr Vec3 kPlayPulse{1.1f, 1.1f, 0};
constexpr float kPlayPulseTime = 0.5f;
constexpr float kPlayPulseDelay = 0.5f;
constexpr Vec3 kTitlePulse{0.7f, 1.01f, 1};
constexpr float kTitlePulseTime = 1.0f;

// Closed: to the right, just beyond the widest view (21:9 shows x up to 11.67).
constexpr Vec3 kDialogClosed{13.4f, 0, 0};
constexpr Vec3 kDialogOpen{0, 0, 0};
constexpr float kDialogSlide = 1.5f;
}  // namespace

mainmenu::mainmenu() : SceneScript({}) {}

const Operations& mainmenu::operations() const {
    static const Operations ops = Operations{}
        .add("loadscene", &mainmenu::loadscene)
        .add("rate_us", &mainmenu::rate_us)
        .add("Noo", &mainmenu::Noo)
        .add("Yess", &mainmenu::Yess)
        .add("PrivacyPolicy", &mainmenu::PrivacyPolicy)
        .add("CloseBtn", &mainmenu::CloseBtn);
    return ops;
}

void mainmenu::read_fields(const Fields& f) {
    f.require_ref("Policy", Policy);
    check = f.get_bool("check", true);
}

void mainmenu::start() { intro(); }

// The title flies in; when it lands the menu comes alive, whatever the menu's
// state is by then.
void mainmenu::intro() {
    // Set before the flight starts, so the back key already works while the title is still moving.
    check = true;
    engine().tweens()
        .move(find(kTitle), kTitleLanding, kTitleFlight)
        .ease(ease::out_bounce)
        .on_complete(*this, [this] { offer_menu(); });
}

void mainmenu::offer_menu() {
    enable_button(kRate, true);
    enable_button(kPlay, true);
    Tweener& tw = engine().tweens();
    tw.rotate_by(find(kRate), kRateSpin, kRateSpinTime, Space::Self).loops(-1, LoopType::Restart);
    tw.scale(find(kPlay), kPlayPulse, kPlayPulseTime).loops(-1, LoopType::Restart).delay(kPlayPulseDelay);
    tw.scale(find(kTitle), kTitlePulse, kTitlePulseTime).loops(-1, LoopType::Restart);
}

void mainmenu::loadscene() {
    enable_button(kPlay, false);
    enable_button(kRate, false);
    engine().load_scene(kLevelSelect);
    check = false;
}

void mainmenu::rate_us() { ZeloAdsManager::RateUs(); }

void mainmenu::on_back_key() {
    // False while the dialog or the privacy panel is open and after loadscene, so a repeated press
    // cannot show a second ad.
    if (!check) return;
    open_dialog();
}

void mainmenu::open_dialog() {
    check = false;
    dialog_open_ = true;
    ZeloAdsManager::ShowVideoAd();
    engine().tweens().move(find(kDialog), kDialogOpen, kDialogSlide).ease(ease::out_elastic);
    enable_menu(false);
}

void mainmenu::Noo() {
    check = true;
    // Cleared as the 1.5 s closing slide is started, not when it ends, so Yess already refuses a
    // tap during the slide.
    dialog_open_ = false;
    engine().tweens().move(find(kDialog), kDialogClosed, kDialogSlide).ease(ease::out_elastic);
    enable_menu(true);
}

void mainmenu::Yess() {
    if (!dialog_open_) return;
    engine().quit();
}

void mainmenu::PrivacyPolicy() {
    policy_panel().set_active(true);
    check = false;
    enable_menu(false);
}

void mainmenu::CloseBtn() {
    policy_panel().set_active(false);
    enable_menu(true);
    check = true;
}

// Resolves the reference anew at each use. Both callers do this first, so when the panel is gone
// the throw leaves check and the buttons as they were.
GameObject& mainmenu::policy_panel() const {
    GameObject* panel = Policy.get();
    if (!panel) throw ScriptError("mainmenu: the privacy panel \"" + Policy.name + "\" is gone");
    return *panel;
}

// "play", "rate" and the privacy panel's UI button together.
void mainmenu::enable_menu(bool on) {
    enable_button(kPlay, on);
    enable_button(kRate, on);
    find(kPrivacyButton).ui_button().interactable = on;
}

}  // namespace sc

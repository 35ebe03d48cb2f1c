#pragma once
// The main menu, scene "mainmenu": the title flies in, then "play" (to the
// level-select screen) and "rate" (the store page) are offered; the privacy
// panel opens from its UI button; the back key opens the leave dialog and
// shows a video ad, once per opening.

#include "core/scene_script.hpp"
#include "platform/base/fields.hpp"

namespace sc {

class mainmenu : public SceneScript {
public:
    mainmenu();

    const char* class_name() const override { return "mainmenu"; }
    // "loadscene", "rate_us", "Noo", "Yess", "PrivacyPolicy", "CloseBtn".
    const Operations& operations() const override;

    // Scene data: "Policy" names the privacy panel (required); "check"
    // (default true) is overwritten when the scene starts.
    void read_fields(const Fields& f) override;
    // When the scene starts: the intro.
    void start() override;

    // "play": leave for the level-select screen.
    void loadscene();
    // "rate": the game's store page.
    void rate_us();
    // The dialog's no button: close it and offer the menu again.
    void Noo();
    // The dialog's yes button: quit the game, while the dialog is open. Its
    // closing swing brings the button back into view for a moment; a tap
    // then answers nothing.
    void Yess();
    // "PrivacyPolicies": open the privacy panel.
    void PrivacyPolicy();
    // The privacy panel's close button.
    void CloseBtn();

    ObjectRef Policy;   // the privacy notice panel; inactive until opened
    bool check = true;  // the back key may open the leave dialog

protected:
    void on_back_key() override;

private:
    void intro();
    void offer_menu();
    void open_dialog();
    void enable_menu(bool on);
    GameObject& policy_panel() const;

    bool dialog_open_ = false;  // from the back key until the no button
};

}  // namespace sc

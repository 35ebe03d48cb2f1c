// Every behaviour class that scene data may name, one line a class.

#include "app/behaviour_registry.hpp"

// --- core ---
#include "core/arrow_effects.hpp"
#include "core/loop_rotate.hpp"
#include "core/ready_effect.hpp"
#include "core/rotate_axix.hpp"
#include "core/rotation.hpp"
#include "core/sounding.hpp"
#include "core/sprite_button.hpp"
// --- ads ---
#include "ads/zelo_ads_manager.hpp"
// --- frontend ---
#include "frontend/mainmenu.hpp"
#include "frontend/parents_button.hpp"
#include "frontend/scene1.hpp"
// --- scenes ---
#include "scenes/job1/drag_mix_ingredients.hpp"
#include "scenes/job1/scene2.hpp"
#include "scenes/job1/scene2_items.hpp"
#include "scenes/job1/scene2_zones.hpp"
#include "scenes/job1/scene3.hpp"
#include "scenes/job1/scene3_items.hpp"
#include "scenes/job1/scene3_zones.hpp"
#include "scenes/job1/scene4.hpp"
#include "scenes/job1/scene4_items.hpp"
#include "scenes/job1/scene4_zones.hpp"
#include "scenes/job1/scene5.hpp"
#include "scenes/job1/scene5_items.hpp"
#include "scenes/job1/scene5_zones.hpp"
#include "scenes/job1/scene6.hpp"
#include "scenes/job1/scene6_items.hpp"
#include "scenes/job2/scene10.hpp"
#include "scenes/job2/scene7.hpp"
#include "scenes/job2/scene8.hpp"
#include "scenes/job2/scene8_items.hpp"
#include "scenes/job2/scene8_zones.hpp"
#include "scenes/job3/scene11.hpp"
#include "scenes/job3/scene9.hpp"
#include "scenes/job3/scene9_items.hpp"
#include "scenes/job3/scene9_zones.hpp"
// --- decor and demo ---
#include "app/demo_zone.hpp"
#include "decor/breathing_scale.hpp"
#include "decor/bg_scrollling.hpp"
#include "decor/bg_sound_controller.hpp"
#include "decor/blink_effect.hpp"
#include "decor/blueprint.hpp"
#include "decor/button_effect.hpp"
#include "decor/collision_script.hpp"
#include "decor/dim_behind.hpp"
#include "decor/drag.hpp"
#include "decor/finger_pop.hpp"
#include "decor/idle_hint.hpp"
#include "decor/scale_btn_effect.hpp"
#include "decor/scroll_script.hpp"
#include "decor/time_handler.hpp"
#include "decor/touchable.hpp"

namespace sc {

// Fills a local Registry with one add per class and returns it by value, so a second call builds
// another one. Game calls this in its initialiser list and passes the result to the engine's
// constructor. Supporting one more class takes two edits here, its header above and an add line,
// since the template argument must be a declared type.
Registry game_registry() {
    Registry r;
    // --- core ---
    r.add<SpriteButton>("SpriteButton");
    // The string is written exactly as the class is, lower case included, and the entries below
    // keep to that. Scene data goes by the string.
    r.add<sounding>("sounding");
    // The four directions are four classes with a name apiece, and ArrowEffect further down is a
    // fifth entry apart from them.
    r.add<DownArrowEffect>("DownArrowEffect");
    r.add<UpArrowEffect>("UpArrowEffect");
    r.add<LeftArrowEffect>("LeftArrowEffect");
    r.add<RightArrowEffect>("RightArrowEffect");
    r.add<ReadyEffect>("ReadyEffect");
    r.add<Rotation>("Rotation");
    r.add<LoopRotate>("LoopRotate");
    // The spelling is part of the name scene data uses: changing it here alone would leave data
    // that says RotateAxix without a match.
    r.add<RotateAxix>("RotateAxix");
    // --- ads ---
    r.add<ZeloAdsManager>("ZeloAdsManager");
    // --- frontend ---
    r.add<mainmenu>("mainmenu");
    r.add<ParentsButton>("ParentsButton");
    r.add<scene1>("scene1");
    // --- scenes ---
    r.add<drag2>("drag2");
    // drag2a is a class of its own beside drag2, not a setting of it, as are drag3a, drag8a and
    // drag9a beside theirs.
    r.add<drag2a>("drag2a");
    r.add<scene2>("scene2");
    r.add<colider2>("colider2");
    r.add<CementTopLayer>("CementTopLayer");
    r.add<scene3>("scene3");
    r.add<drag3>("drag3");
    r.add<drag3a>("drag3a");
    r.add<colider3>("colider3");
    r.add<scene4>("scene4");
    r.add<drag4>("drag4");
    r.add<colider4>("colider4");
    r.add<scene5>("scene5");
    r.add<drag5>("drag5");
    r.add<colider5>("colider5");
    r.add<scene6>("scene6");
    // Scene 6 has a drag entry but no colider one, unlike scenes 2 to 5.
    r.add<drag6>("drag6");
    r.add<DragMixIngredients>("DragMixIngredients");
    r.add<scene7>("scene7");
    r.add<crainsoperational>("crainsoperational");
    r.add<drag8>("drag8");
    r.add<drag8a>("drag8a");
    r.add<scene8>("scene8");
    r.add<colider8>("colider8");
    // The order follows the job folders of the includes, which is why scene10, from job2, stands
    // before scene9 and scene11 of job3. No name is added twice, so no two entries compete for
    // one.
    r.add<scene10>("scene10");
    r.add<drag9>("drag9");
    r.add<drag9a>("drag9a");
    r.add<scene9>("scene9");
    r.add<colider9>("colider9");
    r.add<scene11>("scene11");
    // --- decor and demo ---
    r.add<Drag>("Drag");
    r.add<ArrowEffect>("ArrowEffect");
    r.add<ButtonEffect>("ButtonEffect");
    r.add<ScaleBtnEffect>("ScaleBtnEffect");
    r.add<BlinkEffect>("BlinkEffect");
    r.add<bgScrollling>("bgScrollling");
    r.add<ScrollScript>("ScrollScript");
    r.add<TimeHandler>("TimeHandler");
    r.add<BgSoundController>("BgSoundController");
    r.add<CollisionScript>("CollisionScript");
    r.add<DimBehind>("DimBehind");
    // The same text as DemoZone::class_name() returns; change the two together.
    r.add<DemoZone>("DemoZone");
    r.add<Touchable>("Touchable");
    r.add<IdleHint>("IdleHint");
    r.add<Blueprint>("Blueprint");
    r.add<FingerPop>("FingerPop");
    return r;
}

}  // namespace sc

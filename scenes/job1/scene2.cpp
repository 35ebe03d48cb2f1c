/*
 * Plays a building scene as a chain of tweens: ingredients are poured into a mixer, rods are
 * loaded, then a truck lays the base. Each stage starts the next from an on_complete callback, and
 * the chain pauses wherever the player must act: put_away and pulse_rod hand out a draggable item,
 * and the two buttons lead to btn and btn2. The steps that resume it are published by name in
 * operations(). Two values carry state between steps: gm().count, which step6 and step7 both
 * raise, and sum, the next alpha of the base's fade. The fade, not the base's growth, decides when
 * the truck leaves and the next scene loads.
 */
#include "scenes/job1/scene2.hpp"

#include <string>

#include "ads/zelo_ads_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/base/fields.hpp"
#include "platform/engine/game_object.hpp"
#include "scenes/job1/scene2_items.hpp"

namespace sc {

namespace {

// --- Where things go (scene units) ---
constexpr Vec3 kOverMixer{-10.38f, -0.608f, 0};   // a sack or bucket tips out here
constexpr Vec3 kSandBucketOverMixer{-10.506f, -0.655f, 0};
constexpr Vec3 kSandInMixer{-10.825f, -1.209f, 0};
// Where things go when the scene is done with them: just beyond the widest
// view (21:9) of every camera station they could be seen from.
constexpr Vec3 kPutAway{-21.6f, -0.608f, 0};       // emptied ingredients, off to the left
// An x alone, for move_x: the emptied pile slides off at its own height.
constexpr float kAviGone = -30;
constexpr Vec3 kEmpty{0, 0, 0};

constexpr Vec3 kLoaderGone{-23.3f, -3.56f, 0};
constexpr Vec3 kLoader2AtRods{-2.71f, -5.44f, 0};
constexpr Vec3 kLoader2AtLastRods{5.92f, -5.44f, 0};
constexpr Vec3 kLoader2Gone{24.6f, -5.44f, 0};
constexpr Vec3 kTruckAtSite{14.453f, -2.721f, 0};
constexpr Vec3 kTruckGone{24.4f, -2.721f, 0};
constexpr Vec3 kBaseFull{1, 1, 1};

// Camera stations along the site.
constexpr Vec3 kCameraAtLoader{-9.18f, -3.13f, -10};
constexpr Vec3 kCameraAtLoader2{0.09f, -3.13f, -10};
constexpr Vec3 kCameraAtLastRods{8.89f, -3.13f, -10};
constexpr Vec3 kCameraAtTruck{9.59f, -2.18f, -10};

// --- Pulses ---
constexpr Vec3 kCementPulse{1.071f, 1.071f, 0};
constexpr Vec3 kRodPulse{0.371f, 0.571f, 0};
constexpr float kPulseTime = 0.5f;
constexpr float kPulseDelay = 0.5f;

// --- Pouring ---
constexpr float kTipAngle = 79.68f;
constexpr float kTipTime = 1;
constexpr float kEffectTime = 1;
constexpr float kTipBackDelay = 0.2f;
constexpr float kTipBackTime = 1.5f;
constexpr float kPutAwayTime = 1.5f;
constexpr float kSandTime = 1;

// --- Wheels and drives ---
constexpr float kWheelTurn = 360;       // degrees a wheel turns every kWheelTurnTime
constexpr float kWheelTurnTime = 2;
constexpr float kDriveTime = 4;
constexpr float kTruckLeaveTime = 2;
constexpr float kCameraToLoader = 2;
constexpr float kCameraPan = 5;
constexpr float kCameraToTruck = 2;

// --- Rods and the base ---
constexpr int kRodsOnLoader = 4;        // the rods loader 1 takes
constexpr int kLoader2MovesOn = 7;      // count at which loader 2 moves to the last rods
constexpr int kAllRodsPlaced = 10;      // count at which loader 2 leaves
constexpr float kBaseGrowTime = 10;
constexpr float kFirstFadeWait = 0.5f;
constexpr float kFadeWait = 0.6f;
// From 0 to 1 takes 20 steps of 0.6 seconds, about 12 seconds, so with sum starting at 0 the base
// reaches full size (kBaseGrowTime) before it is fully opaque.
constexpr float kFadeStep = 0.05f;

constexpr const char* kLoaderWheels[] = {"tire11", "tire12", "tire13"};
constexpr const char* kLoader2Wheels[] = {"tire11s", "tire12s", "tire13s"};
constexpr const char* kTruckWheels[] = {"tire1s", "tire2s", "tire3s"};

}  // namespace

const Operations& scene2::operations() const {
    static const Operations ops = Operations{}
        .add_all(SceneScript::operations())
        .add("step1", &scene2::step1)
        .add("step2", &scene2::step2)
        .add("step3", &scene2::step3)
        .add("step3a", &scene2::step3a)
        .add("step4", &scene2::step4)
        .add("btn", &scene2::btn)
        .add("step5", &scene2::step5)
        .add("step6", &scene2::step6)
        .add("step7", &scene2::step7)
        .add("step8", &scene2::step8)
        .add("btn2", &scene2::btn2);
    return ops;
}

// The field is the alpha the fade starts from, and countdown() then advances it. A scene that sets
// 0.5 instead of 0 gets a fade about half as long.
void scene2::read_fields(const Fields& f) { sum = f.get_float("sum", 0); }

void scene2::start() {
    ZeloAdsManager::InitializeAdmobInterstitial();
    step1();
}

// ------------------------------------------------------------ mixing the concrete

void scene2::step1() {
    pulse("cement", kCementPulse, kPulseTime, kPulseDelay);
    find("cement").add_behaviour<drag2>();
}

void scene2::step2() {
    pour({"cement", "cement_particles", "avi", Effect::SlideAway, "Arrow1", "bucket"});
}

void scene2::step3() {
    pour({"bucket", "water_particles", "water", Effect::ShrinkAway, "Arrow5", "bucket1"});
}

void scene2::step3a() {
    pour({"bucket1", "stone_particles", "stone", Effect::ShrinkAway, "Arrow2", "bal"});
}

void scene2::step4() {
    move("bal", kSandBucketOverMixer, kSandTime).on_complete(*this, [this] { slide_sand_in(); });
}

void scene2::btn() {
    hide("Arrow3");
    // step5 adds a new drag2a to each rod every time it runs, so the button goes off before the
    // mixer starts.
    enable_button("body", false);
    find("body").sprite_animation().play();
    play_sound("grinder");
    step5();
}

void scene2::step5() {
    for (int i = 1; i <= kRodsOnLoader; ++i) pulse_rod(i);
}

// Stage 1: over the mixer, tipping; stage 2 follows the tip.
void scene2::pour(const Pour& p) {
    // The move and the turn run side by side for the same second, and the chain hangs on the turn.
    // Each callback captures its own copy of p, because the Pour built in step2, step3 or step3a
    // is a temporary that is gone long before the tween ends.
    move(p.item, kOverMixer, kTipTime);
    engine().tweens()
        .rotate_by(find(p.item), {0, 0, kTipAngle}, kTipTime, Space::World)
        .ease(ease::linear)
        .on_complete(*this, [this, p] { tip_out(p); });
}

// Stage 2: the load pours out.
void scene2::tip_out(const Pour& p) {
    play_particles(p.particles);
    GameObject& target = find(p.effect_target);
    Tween& effect = p.effect == Effect::SlideAway ? engine().tweens().move_x(target, kAviGone, kEffectTime)
                                                  : engine().tweens().scale(target, kEmpty, kEffectTime);
    effect.on_complete(*this, [this, p] { tip_back(p); });
}

// Stage 3: upright again.
void scene2::tip_back(const Pour& p) {
    // The particles stop at once, while the item waits 0.2 seconds before turning back. The turn
    // goes to an absolute zero, so it does not depend on kTipAngle. From pour() to the next offer
    // takes 1 + 1 + 1.7 + 1.5 = 5.2 seconds.
    stop_particles(p.particles);
    engine().tweens()
        .rotate_to(find(p.item), {0, 0, 0}, kTipBackTime)
        .delay(kTipBackDelay)
        .ease(ease::linear)
        .on_complete(*this, [this, p] { put_away(p); });
}

// Stage 4: out of the way; then the next ingredient.
void scene2::put_away(const Pour& p) {
    // The next item gets its drag2 only when this one has arrived off to the left, so the two do
    // not cross at the mixer.
    move(p.item, kPutAway, kPutAwayTime).on_complete(*this, [this, p] { offer(p.next_arrow, p.next_item); });
}

void scene2::offer(const char* arrow, const char* item) {
    show(arrow);
    find(item).add_behaviour<drag2>();
}

void scene2::slide_sand_in() {
    GameObject& sand = find("sand");
    // Parented to the scene's own object, the sand is not carried along when "bal" is moved away
    // later. The orders set below draw it over the bucket while it slides.
    sand.set_parent(&object());
    find("bal").sprite().order = 0;
    sand.sprite().order = 1;
    move("sand", kSandInMixer, kSandTime).on_complete(*this, [this] { take_sand_bucket_away(); });
}

void scene2::take_sand_bucket_away() {
    hide("sand");   // poured: it is in the drum now
    move("bal", kPutAway, kPutAwayTime).on_complete(*this, [this] {
        show("Arrow3");
        enable_button("body", true);
    });
}

// ------------------------------------------------------------ loading the rods

void scene2::step6() {
    // The test is for equality, so the fourth call starts the drive and a fifth would not start it
    // again. It would still raise count, though, and step7 carries on from that value.
    gm().count += 1;
    if (gm().count != kRodsOnLoader) return;
    play_sound("truck_move");
    spin_wheels(kLoaderWheels, kWheelTurn, kWheelTurnTime);
    move("loader", kLoaderGone, kDriveTime).on_complete(*this, [this] { follow_loader(); });
}

void scene2::follow_loader() {
    play_sound("truck_move");
    stop_sound("grinder");
    move_camera(kCameraAtLoader, kCameraToLoader).on_complete(*this, [this] { bring_loader2(); });
}

void scene2::bring_loader2() {
    spin_wheels(kLoaderWheels, kWheelTurn, kWheelTurnTime);
    move_camera(kCameraAtLoader2, kCameraPan);
    // A negative turn is clockwise and rolls to the right, the way loader 2 travels; loader 1
    // leaves to the left with a positive one. Keep the sign in step with the direction of the
    // drive.
    spin_wheels(kLoader2Wheels, -kWheelTurn, kWheelTurnTime);
    // The drive takes 4 seconds and the camera pan 5, so the rod is offered a second before the
    // camera settles.
    move("loader2", kLoader2AtRods, kDriveTime).on_complete(*this, [this] { loader2_arrived(); });
}

void scene2::loader2_arrived() {
    idle_sounds();
    stop_wheels(kLoader2Wheels);
    step7();
}

// Called once by loader 2's arrival, before any of its rods is placed, so count runs one ahead: it
// comes in at 4, becomes 5 and offers rod5. The next call offers rod6, 7 sends the loader on, 8
// and 9 offer rods, and 10 sends it away.
void scene2::step7() {
    write_log("step for counter:" + std::to_string(gm().count));
    gm().count += 1;
    if (gm().count == kLoader2MovesOn) {
        move_loader2_on();
    } else if (gm().count >= kAllRodsPlaced) {
        write_log("step8");
        send_loader2_away();
    } else {
        pulse_rod(gm().count);
    }
}

void scene2::move_loader2_on() {
    drive_sounds();
    move_camera(kCameraAtLastRods, kCameraPan);
    spin_wheels(kLoader2Wheels, -kWheelTurn, kWheelTurnTime);
    move("loader2", kLoader2AtLastRods, kDriveTime).on_complete(*this, [this] {
        idle_sounds();
        stop_wheels(kLoader2Wheels);
        // The constant serves as both the count and the rod's number: rod7 was held back in step7
        // until the loader stood at its new place.
        pulse_rod(kLoader2MovesOn);
    });
}

void scene2::send_loader2_away() {
    drive_sounds();
    spin_wheels(kLoader2Wheels, -kWheelTurn, kWheelTurnTime);
    move("loader2", kLoader2Gone, kDriveTime).on_complete(*this, [this] {
        stop_wheels(kLoader2Wheels);
        idle_sounds();
        step8();
    });
}

// ------------------------------------------------------------ laying the base

void scene2::step8() {
    move_camera(kCameraAtTruck, kCameraToTruck).on_complete(*this, [this] { bring_truck(); });
}

void scene2::bring_truck() {
    drive_sounds();
    spin_wheels(kTruckWheels, kWheelTurn, kWheelTurnTime);
    move("truck2", kTruckAtSite, kDriveTime).on_complete(*this, [this] { truck_arrived(); });
}

void scene2::truck_arrived() {
    stop_wheels(kTruckWheels);
    drive_sounds();
    show("Arrow4");
    enable_button("body2", true);
}

void scene2::btn2() {
    hide("Arrow4");
    idle_sounds();
    // A second press would start another countdown() on the same sum, and the fade would run at
    // twice the pace.
    enable_button("body2", false);
    play_particles("truck2particles");
    engine().tweens().scale(find("base"), kBaseFull, kBaseGrowTime);
    start_routine(countdown(kFirstFadeWait));
}

// Each pass waits, writes sum as the base's alpha, raises sum and starts a fresh routine for the
// next pass before ending itself, so one is pending at a time. The test reads the alpha written by
// the pass before. From 0, the passes write 0, 0.05, 0.1 and so on, and the first to find an alpha
// above 1 sends the truck away, a little over 13 seconds after btn2.
Routine scene2::countdown(float duration) {
    co_await wait_seconds(duration);
    Sprite& base = find("base").sprite();
    // The stored alpha, unclamped: it must pass 1 for the fade to end.
    if (base.color.a <= 1) {
        base.color = {1, 1, 1, sum};
        sum += kFadeStep;
        start_routine(countdown(kFadeWait));
        co_return;
    }
    send_truck_away();
}

void scene2::send_truck_away() {
    stop_particles("truck2particles");
    drive_sounds();
    // The truck came in leftwards with a positive turn; it leaves to the right, from x 14.453 to
    // 24.4, so the sign flips.
    spin_wheels(kTruckWheels, -kWheelTurn, kWheelTurnTime);
    move("truck2", kTruckGone, kTruckLeaveTime).on_complete(*this, [this] { loadscene(); });
}

// ------------------------------------------------------------ small acts

void scene2::pulse_rod(int n) {
    // Rod names count from 1, which lets step7 pass count straight in as the number.
    const std::string rod = "rod" + std::to_string(n);
    pulse(rod, kRodPulse, kPulseTime, kPulseDelay);
    find(rod).add_behaviour<drag2a>();
}

}  // namespace sc

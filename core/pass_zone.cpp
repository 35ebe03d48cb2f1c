/*
 * Raises a wall part's alpha by one step per entry into the zone, and finishes the part on the
 * first entry that finds it above 1. The static pass holds the whole rule and takes the zone as a
 * plain Behaviour, so other zone classes can run it with their own row. The count lives in the
 * part's sprite alpha, so progress belongs to the part and not to the zone.
 */
#include "core/pass_zone.hpp"

#include <string>

#include "core/draggable.hpp"
#include "core/game_manager.hpp"
#include "core/scene_script.hpp"
#include "core/sounding.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr const char* kArrow = "Arrow";

GameObject& part_of(const Behaviour& from, const PassZone::Order& o) {
    GameObject& base = from.find(o.object);
    if (o.child < 0) return base;
    GameObject* c = base.child(size_t(o.child));
    if (!c) throw ScriptError("object \"" + base.name() + "\" has no child " + std::to_string(o.child));
    return *c;
}
}  // namespace

void PassZone::on_trigger_enter(GameObject& other) { pass(*this, pass_row(), other); }

void PassZone::pass(Behaviour& zone, const Row& row, GameObject& other) {
    GameObject& self = zone.object();
    if (row.zone && self.name() != row.zone) return;
    if (row.entry_log) zone.write_log(row.entry_log);
    if (other.tag() != row.part_tag) return;

    Sprite& part = other.sprite();
    if (part.color.a <= 1) {
        Color tint = row.tint == Tint::Building ? GameManager::Instance().building_color : kShown;
        part.color = {tint.r, tint.g, tint.b, part.color.a + row.pass_step};
        zone.find(row.sound).audio().play();
        // The holder may be absent here: the pass still counts, and no drag is told of it.
        if (GameObject* holder = row.drag_holder ? zone.engine().find(row.drag_holder) : nullptr)
            if (auto* drag = holder->get_behaviour<Draggable>()) drag->pass_taken();
        return;
    }

    play_cue(zone, other.position());
    zone.find(kArrow).sprite().color = kHidden;
    other.collider().enabled = false;
    self.collider().enabled = false;
    if (row.drag_holder && row.drag_class)
        if (Behaviour* drag = zone.find(row.drag_holder).find_behaviour(row.drag_class)) drag->destroy();
    for (const Order& o : row.done_orders) part_of(zone, o).sprite().order = o.order;
    call_step(zone, row.scene, row.done_step);
}

}  // namespace sc

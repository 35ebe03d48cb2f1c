/*
 * Runs a tool's press and release from one table row: both look the row up through row_for, turn
 * its parts into scene objects with resolve and set drawing orders with apply. press ends by
 * working out a point from the row's target and handing it to downArrow. drop_point reads the same
 * target but leaves the scene alone. The row is not stored between press and release; each finds
 * it again from the item.
 */
#include "core/tool_item.hpp"

#include <string>

#include "core/arrow_effects.hpp"
#include "core/game_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr const char* kArrow = "Arrow";

// Every effect of that kind on the object, so that exactly one bob remains.
template <class Effect>
void remove_all(GameObject& o) {
    while (auto* e = o.get_behaviour<Effect>()) e->destroy();
}
}  // namespace

void ToolItem::downArrow(float pX, float pY) {
    GameObject& arrow = find(kArrow);
    // Hidden while its old tweens and effects go and it moves; the last line shows it again at the
    // new place.
    arrow.sprite().color = kHidden;
    engine().arg_tweens().stop(arrow);
    remove_all<DownArrowEffect>(arrow);
    remove_all<LeftArrowEffect>(arrow);
    arrow.set_position({pX, pY, 0});
    arrow.add_behaviour<DownArrowEffect>();
    arrow.sprite().color = kShown;
}

void ToolItem::press() {
    GameObject& item = object();
    const Row* row = row_for(item);
    if (!row) return;
    engine().tweens().pause(resolve(row->idle));
    apply(row->lift);
    set_color(kArrow, kShown);
    if (row->small_arrow) set_color(row->small_arrow, kHidden);
    if (row->pause_named) engine().arg_tweens().pause(item);
    apply(row->press_orders);
    play_click();
    write_log("Arrow");
    Vec2 t = target_point(row->target);
    downArrow(t.x, t.y);
}

void ToolItem::release() {
    GameObject& item = object();
    // Comes before the row lookup, so an item without a row goes home too.
    item.set_position(pos);
    const Row* row = row_for(item);
    if (!row) return;
    if (row->restart_idle) engine().tweens().restart(resolve(row->idle));
    apply(row->release_orders);
    item.set_position(pos);
    write_log("Arrowssss");
    set_color(kArrow, kHidden);
    if (row->small_arrow) set_color(row->small_arrow, kShown);
}

// Names are tried over the whole table before tags, so a row with the item's name wins over an
// earlier row that matches by tag.
const ToolItem::Row* ToolItem::row_for(const GameObject& item) const {
    for (const Row& r : rows())
        if (r.name && item.name() == r.name) return &r;
    for (const Row& r : rows())
        if (r.tag && item.tag() == r.tag) return &r;
    return nullptr;
}

// With child 2 this gives the base object's third child; a negative index gives the base itself.
GameObject& ToolItem::resolve(const Part& part) const {
    GameObject& base = part.object ? find(part.object) : object();
    if (part.child < 0) return base;
    GameObject* c = base.child(size_t(part.child));
    if (!c)
        throw ScriptError("object \"" + base.name() + "\" has no child " + std::to_string(part.child));
    return *c;
}

void ToolItem::apply(const std::vector<SortOrder>& orders) const {
    for (const SortOrder& s : orders) set_order(resolve(s.part), s.order);
}

std::optional<Vec2> ToolItem::drop_point() const {
    const Row* row = row_for(object());
    if (!row) return std::nullopt;
    const ArrowTarget& t = row->target;
    if (!t.object) return t.point;
    // A missing target gives an empty result here, while target_point uses find. `above` is left
    // out, since this is the place itself and not the arrow's spot.
    const GameObject* o = try_find(target_name(t));
    if (!o) return std::nullopt;
    Vec3 p = o->position();
    return Vec2{p.x, p.y};
}

// Needs a non-null `object`, which both callers check first. For example "layer" with
// Number::Count and a count of 3 gives "layer3".
std::string ToolItem::target_name(const ArrowTarget& t) {
    std::string name = t.object;
    const GameManager& gm = GameManager::Instance();
    if (t.number == ArrowTarget::Number::Count) name += std::to_string(gm.count);
    if (t.number == ArrowTarget::Number::Counter) name += std::to_string(gm.counter);
    return name;
}

Vec2 ToolItem::target_point(const ArrowTarget& t) const {
    if (!t.object) return t.point;
    Vec3 p = find(target_name(t)).position();
    return {p.x, p.y + t.above};
}

}  // namespace sc

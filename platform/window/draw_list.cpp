/*
 * Rebuilds the frame's list from scratch: walks the engine's objects, adds up to three items for
 * an active one, then sorts by order alone.
 */
#include "platform/window/draw_list.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"

namespace sc {

void DrawList::build(const Engine& engine) {
    items_.clear();
    for (const auto& owned : engine.objects()) {
        const GameObject& o = *owned;
        if (o.destroying() || !o.active_in_hierarchy()) continue;
        if (const Sprite* s = o.get<Sprite>(); s && s->enabled && s->color.clamped().a > 0)
            items_.push_back({DrawItem::Kind::Sprite, s->order, &o});
        if (const ParticleSystem* p = o.get<ParticleSystem>())
            items_.push_back({DrawItem::Kind::Particles, p->order, &o});
        if (const Text* t = o.get<Text>(); t && !t->text.empty() && t->color.clamped().a > 0)
            items_.push_back({DrawItem::Kind::Text, t->order, &o});
    }
    // Must be stable: orders 2, 0, 2, 0 become 0, 0, 2, 2, with each pair still in the sequence it
    // was pushed.
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
}

}  // namespace sc

/*
 * Finds what lies under a world point by scanning the whole object list. Colliders and buttons
 * yield one winner, chosen mainly by sprite order, while 3D boxes yield every hit sorted by
 * distance from the camera. Collider tests use the upright world bounds, so a turned collider is
 * hit anywhere in its enclosing box.
 */
#include "platform/engine/pointer_pick.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/game_object.hpp"

namespace sc {

GameObject* pick_collider(const ObjectList& objects, Vec2 world) {
    GameObject* best = nullptr;
    int best_order = INT_MIN;
    float best_z = 0;
    for (const auto& o : objects) {
        if (!o->get<Collider>()) continue;
        Bounds b = o->collider_bounds();  // empty when disabled, inactive or destroyed
        if (!b.contains_xy(world.x, world.y)) continue;
        const Sprite* s = o->get<Sprite>();
        // Without a sprite a collider ranks below practically any sprite order.
        int order = s ? s->order : INT_MIN + 1;
        // Higher order wins, then the smaller near z; on a full tie the later object in the list
        // wins.
        if (!best || order > best_order || (order == best_order && b.min.z <= best_z)) {
            best = o.get();
            best_order = order;
            best_z = b.min.z;
        }
    }
    return best;
}

bool ui_button_contains(const GameObject& o, Vec2 world) {
    const UiButton* u = o.get<UiButton>();
    if (!u) return false;
    Vec3 c = o.position();
    Vec3 s = o.lossy_scale();
    // Rotation is ignored: the button's area stays upright however the object is turned.
    float hw = std::fabs(u->size.x * s.x) / 2, hh = std::fabs(u->size.y * s.y) / 2;
    return world.x >= c.x - hw && world.x <= c.x + hw && world.y >= c.y - hh && world.y <= c.y + hh;
}

GameObject* ui_button_at(const ObjectList& objects, Vec2 world) {
    GameObject* best = nullptr;
    int best_order = INT_MIN;
    for (const auto& o : objects) {
        if (!o->get<UiButton>() || o->destroying() || !o->active_in_hierarchy()) continue;
        if (!ui_button_contains(*o, world)) continue;
        const Sprite* sp = o->get<Sprite>();
        int order = sp ? sp->order : 0;
        // Unlike in pick_collider, a missing sprite counts as order 0 and z plays no part; equal
        // orders go to the later object.
        if (!best || order >= best_order) {
            best = o.get();
            best_order = order;
        }
    }
    return best;
}

std::vector<RayHit> boxes_under(const ObjectList& objects, Vec2 world, float camera_z) {
    std::vector<RayHit> hits;
    for (const auto& o : objects) {
        const Collider* c = o->get<Collider>();
        if (!c || c->kind != ColliderKind::Box3D) continue;
        Bounds b = o->collider_bounds();
        if (!b.contains_xy(world.x, world.y) || b.max.z < camera_z) continue;
        // Boxes wholly behind the camera were skipped above; one that straddles it counts as 0.
        // With the camera at -10, a box from -12 to -8 gives 0 and one from 3 to 5 gives 13.
        hits.push_back({o.get(), std::max(0.0f, b.min.z - camera_z)});
    }
    // Stable, so boxes at equal distance keep their list order.
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace sc

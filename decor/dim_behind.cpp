/*
 * Sets the veil's opacity from the panel's distance to its open place, in x and y only.
 */
#include "decor/dim_behind.hpp"

#include <algorithm>
#include <cmath>

#include "platform/base/fields.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void DimBehind::read_fields(const Fields& f) {
    panel = f.require_string("panel");
    open = f.get_vec3("open", open);
    // The floor keeps the division in update away from zero.
    reach = std::max(0.01f, f.get_float("reach", reach));
    alpha = f.get_float("alpha", alpha);
}

void DimBehind::update() {
    const GameObject& p = find(panel);
    Vec3 d = p.position() - open;
    float off = std::sqrt(d.x * d.x + d.y * d.y);
    // With reach 6, a panel 3 units off gives 0.5.
    float shown = p.active_in_hierarchy() ? std::clamp(1 - off / reach, 0.0f, 1.0f) : 0;
    object().sprite().color.a = alpha * shown;
}

}  // namespace sc

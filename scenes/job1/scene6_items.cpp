/*
 * Tells the SlotItem base which scene and step follow a placed item.
 */
#include "scenes/job1/scene6_items.hpp"

namespace sc {

SlotItem::SceneStep drag6::placed_step() const { return {"scene6", "step3"}; }

}  // namespace sc

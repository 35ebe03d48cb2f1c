#pragma once
// What the pointer is over, at a point in world units: the collider that
// takes a press, the engine's UI button under it, and the 3D boxes a
// camera's ray meets.

#include <memory>
#include <vector>

#include "platform/base/math.hpp"

namespace sc {

class GameObject;

struct RayHit {
    GameObject* object;
    float distance;
};

using ObjectList = std::vector<std::unique_ptr<GameObject>>;

// The collider under the point that takes a press: the front-most, by the
// object's sprite sorting order, then nearest the camera (lowest z), then
// the later object. Disabled colliders and inactive or destroyed objects
// take none. nullptr when there is none.
GameObject* pick_collider(const ObjectList& objects, Vec2 world);

// Whether the point lies in the UI button's rect (its size, scaled, centred
// on the object; edges included).
bool ui_button_contains(const GameObject& o, Vec2 world);
// The UI button under the point on an active object: the highest sorting
// order, the later object on a tie. nullptr when there is none.
GameObject* ui_button_at(const ObjectList& objects, Vec2 world);

// The 3D box colliders under (x, y) not wholly behind a camera at depth
// `camera_z`, nearest first, with the distance from the camera to each
// box's front face.
std::vector<RayHit> boxes_under(const ObjectList& objects, Vec2 world, float camera_z);

}  // namespace sc

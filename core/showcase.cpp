/*
 * Drives a timed camera framing: start() stores the box and resets the clock, then step() raises,
 * holds and lowers the frame weight until it stops itself.
 */
#include "core/showcase.hpp"

#include "platform/engine/components.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
float smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

void Showcase::start(GameObject* camera, const Box& box) {
    Camera* c = camera ? camera->get<Camera>() : nullptr;
    if (!c || box.empty()) return;
    camera_ = Handle<GameObject>(camera);
    c->frame_min = box.min;
    c->frame_max = box.max;
    c->frame_weight = 0;
    elapsed_ = 0;
}

void Showcase::step(float dt) {
    if (!running()) return;
    GameObject* cam = camera_.get();
    Camera* c = cam ? cam->get<Camera>() : nullptr;
    if (!c) {
        elapsed_ = -1;
        return;
    }
    elapsed_ += dt;
    float t = elapsed_;
    float w = 0;
    // Each failed test takes its phase off t: at 4.0 s, 3.0 is past the hold, leaving 0.5 and
    // weight 0.5; the end writes weight 0.
    if (t < kEaseIn) w = smooth(t / kEaseIn);
    else if ((t -= kEaseIn) < kHold) w = 1;
    else if ((t -= kHold) < kEaseOut) w = smooth(1 - t / kEaseOut);
    else elapsed_ = -1;
    c->frame_weight = w;
}

}  // namespace sc

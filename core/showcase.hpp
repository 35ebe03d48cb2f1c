#pragma once
// "Look what you built": once a scene is done, the main camera's view widens
// and moves to show the finished work whole on any screen shape (a world
// box), holds it, and goes back to the camera's own view. Only the view as
// drawn and pointed at changes (Camera's frame): the camera's place and
// size, the scene's objects and every timing stay as they are.

#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"

namespace sc {

class GameObject;

class Showcase {
public:
    // The finished work in world units (x, y); an empty box: none to show.
    struct Box {
        Vec2 min{}, max{};
        bool empty() const { return !(max.x > min.x && max.y > min.y); }
    };
    static constexpr float kEaseIn = 1.0f;   // seconds out to the whole work
    static constexpr float kHold = 2.5f;     // seconds it stays framed
    static constexpr float kEaseOut = 1.0f;  // seconds back to the camera's view

    // Starts showing `box` through `camera` (its Camera component); nothing
    // for an empty box or no camera.
    void start(GameObject* camera, const Box& box);
    // Called every frame with the frame's game time.
    void step(float dt);
    bool running() const { return elapsed_ >= 0; }

private:
    Handle<GameObject> camera_;
    float elapsed_ = -1;
};

}  // namespace sc

#pragma once
// The hint arrows' bobbing effects: each glides its object 0.2 one way and
// back, endlessly, with the second tweening library. The bob ends only when
// that library's animations on the object are stopped; removing the
// component does not stop it.
//
// The left and right effects move the object away from the side they are
// named after (left: x + 0.2, right: x - 0.2). The target's z is always 0.

#include "platform/engine/behaviour.hpp"
#include "platform/base/math.hpp"

namespace sc {

class BobbingEffect : public Behaviour {
public:
    // Called once, the first frame the component is active: starts the bob
    // from the object's world position towards that position + offset, at z 0.
    void start() override;

protected:
    explicit BobbingEffect(Vec2 offset) : offset_(offset) {}

private:
    Vec2 offset_;
};

class DownArrowEffect : public BobbingEffect {
public:
    DownArrowEffect() : BobbingEffect({0, -0.2f}) {}
    const char* class_name() const override { return "DownArrowEffect"; }
};

class UpArrowEffect : public BobbingEffect {
public:
    UpArrowEffect() : BobbingEffect({0, 0.2f}) {}
    const char* class_name() const override { return "UpArrowEffect"; }
};

class LeftArrowEffect : public BobbingEffect {
public:
    LeftArrowEffect() : BobbingEffect({0.2f, 0}) {}
    const char* class_name() const override { return "LeftArrowEffect"; }
};

class RightArrowEffect : public BobbingEffect {
public:
    RightArrowEffect() : BobbingEffect({-0.2f, 0}) {}
    const char* class_name() const override { return "RightArrowEffect"; }
};

}  // namespace sc

#pragma once
// What one frame draws, back to front: every sprite, particle system and
// text of the active objects, sorted by sorting order (higher in front).
// Equal orders keep creation order; within one object the sprite comes
// first, then its particles, then its text.

#include <cstdint>
#include <vector>

namespace sc {

class Engine;
class GameObject;

struct DrawItem {
    enum class Kind : uint8_t { Sprite, Particles, Text };
    Kind kind;
    int order;
    const GameObject* object;
};

class DrawList {
public:
    void build(const Engine& engine);
    const std::vector<DrawItem>& items() const { return items_; }

private:
    std::vector<DrawItem> items_;
};

}  // namespace sc

#pragma once
// Something drawn over the scene that, while it is up, takes every pointer
// event and holds the game still: no game time passes, no behaviour runs and
// the scene's objects see no input (Engine::step hands the frame to it).
// It describes itself as boxes in the engine's screen pixels (origin bottom
// left), so every backend draws it the same way and the automation driver
// can find its parts by name.

#include <string>
#include <vector>

#include "platform/base/math.hpp"

namespace sc {

class Engine;
struct Input;

struct OverlayBox {
    std::string name;            // "" for decoration; otherwise what a tap on it means
    float x = 0, y = 0, w = 0, h = 0;   // bottom-left corner and size, engine pixels
    Color fill{0, 0, 0, 0};
    Color outline{0, 0, 0, 0};   // alpha 0: none
    float corner = 0;            // rounding, as a fraction of the shorter half side
    std::string text;            // centred
    float text_size = 0;         // line height in engine pixels
    Color text_color{0, 0, 0, 1};

    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 centre() const { return {x + w / 2, y + h / 2}; }
};

class Overlay {
public:
    virtual ~Overlay() = default;
    // Whether it is up; while it is, Engine::step calls step() and nothing else.
    virtual bool up() const = 0;
    // Called by Engine::step in place of the scene's frame while up, with the
    // frame's input (its one-frame flags are cleared after).
    virtual void step(Engine& engine, Input& input) = 0;
    // What it shows now, back to front, for a screen of sw x sh engine pixels.
    virtual std::vector<OverlayBox> boxes(int sw, int sh) const = 0;

    // What it asks, in words, for a test driving a backend: the name of what
    // shows ("" when nothing does), the question and the answer it takes.
    struct Asks {
        std::string mode;
        std::string question;
        std::vector<int> answer;
    };
    virtual Asks asks() const { return {}; }
};

}  // namespace sc

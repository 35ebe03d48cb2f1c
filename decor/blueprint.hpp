#pragma once
// The places a child fills, drawn faintly before anything is picked up, as a
// blueprint: for each named place (a piece's silhouette, which the story
// shows as a shadow while the piece is held and in full once it is set) a
// faint copy of its picture, beside it under the same parent and just behind
// it, so that it moves with it and the set piece covers it. The copies are
// objects of their own ("NAME_plan"): the silhouettes stay as the story
// leaves them.
// Scene data, on a new object:
//   {"class": "Blueprint", "places": ["item1a", "item2a"], "color": [0.29, 0.64, 0.87, 0.35]}

#include <string>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/base/math.hpp"

namespace sc {

class Blueprint : public Behaviour {
public:
    const char* class_name() const override { return "Blueprint"; }
    // Scene data: "places" (required, names) and "color" of the copies.
    void read_fields(const Fields& f) override;
    // Once the scene is built: draws the copies.
    void awake() override;

private:
    std::vector<std::string> places_;
    Color color_{0.29f, 0.64f, 0.87f, 0.35f};
};

}  // namespace sc

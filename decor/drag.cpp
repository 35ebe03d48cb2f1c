/*
 * Adds a click on pick-up and a visible cursor on release to the dragging that Draggable provides.
 */
#include "decor/drag.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

namespace {
constexpr const char* kClick = "click";
}

void Drag::press() {
    if (GameObject* click = try_find(kClick))
        if (auto* a = click->get<AudioSource>()) a->play();
}

void Drag::release() { engine().input().cursor_visible = true; }

}  // namespace sc

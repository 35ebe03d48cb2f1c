/*
 * Copies each named place's sprite once, at awake, onto a new sibling object, using the names and
 * colour that read_fields stored.
 */
#include "decor/blueprint.hpp"

#include "platform/engine/engine.hpp"
#include "platform/base/fields.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void Blueprint::read_fields(const Fields& f) {
    if (!f.has("places")) f.fail("places", "is missing: the names of the places to draw");
    places_ = f.get_strings("places");
    color_ = f.get_color("color", color_);
}

void Blueprint::awake() {
    for (const std::string& name : places_) {
        const GameObject& place = find(name);
        const Sprite* picture = place.get<Sprite>();
        if (!picture) throw ScriptError("blueprint: \"" + name + "\" has no sprite to draw");
        GameObject& plan = engine().create_object(name + "_plan", place.parent());
        plan.set_local_position(place.local_position());
        plan.set_local_euler(place.local_euler());
        plan.set_local_scale(place.local_scale());
        Sprite& s = plan.add<Sprite>();
        // The whole sprite is copied first; colour and order must follow, or the copy would
        // overwrite them. A place at order 5 gets its plan at 4.
        s = *picture;
        s.color = color_;
        s.order = picture->order - 1;
    }
}

}  // namespace sc

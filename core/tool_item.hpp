#pragma once
// The tool family of draggable items: a tool that a trigger zone takes while
// it is carried. Picking it up pauses its idle animation, raises its drawing
// order, clicks and re-places the hint arrow "Arrow" over the drop target;
// letting it go sends it home and restores all of that. The zone that
// accepts the tool removes this component, so no release follows.
//
// A class lists the items it knows, one row each (the item's name, or a
// tag), and the family runs the rows:
//
//   std::span<const ToolItem::Row> rows() const override { return kRows; }

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/draggable.hpp"

namespace sc {

class ToolItem : public Draggable {
public:
    // An object addressed from the item: `object` names it (nullptr = the item
    // itself); `child` picks one of its children by index (-1 = none).
    struct Part {
        const char* object = nullptr;
        int child = -1;
    };
    struct SortOrder {
        Part part{};
        int order = 0;
    };
    // Where the arrow goes: a fixed point, or a point `above` units above a
    // named object, whose name may end in GameManager's count or counter.
    struct ArrowTarget {
        enum class Number { None, Count, Counter };
        const char* object = nullptr;   // nullptr = the fixed `point`
        Number number = Number::None;
        float above = 0;
        Vec2 point{};
    };
    struct Row {
        const char* name = nullptr;        // the item's name, or
        const char* tag = nullptr;         // any item with this tag
        Part idle{};                       // carries the first-library idle animation
        bool pause_named = true;           // pause the item's second-library animations
        std::vector<SortOrder> lift{};     // set right after the idle animation pauses
        const char* small_arrow = nullptr; // hidden on press, shown again on release
        std::vector<SortOrder> press_orders{};
        ArrowTarget target{};
        bool restart_idle = true;          // release restarts the idle animation, delay included
        std::vector<SortOrder> release_orders{};
    };

    // Re-places the hint arrow at (pX, pY, 0) with a fresh down-bobbing effect.
    void downArrow(float pX, float pY);
    // Where this item is taken now: the object its arrow would point at (or
    // the arrow's fixed point); nothing for an item the class does not know
    // or whose target the scene lacks. Reads only.
    std::optional<Vec2> drop_point() const;

protected:
    // The items the class knows, looked up by name, then by tag.
    virtual std::span<const Row> rows() const = 0;

    // Pick-up of a known item, in this order: pause the idle animation; the
    // lift orders; show "Arrow"; hide the small arrow; pause the item's
    // second-library animations; the press orders; click; log "Arrow";
    // downArrow over the target. Other items only follow the pointer.
    void press() override;
    // Back to `pos`; for a known item: restart the idle animation, the release
    // orders, back to `pos` again, log "Arrowssss", hide "Arrow", show the
    // small arrow.
    void release() override;

private:
    const Row* row_for(const GameObject& item) const;
    GameObject& resolve(const Part& part) const;
    void apply(const std::vector<SortOrder>& orders) const;
    Vec2 target_point(const ArrowTarget& t) const;
    static std::string target_name(const ArrowTarget& t);
};

}  // namespace sc

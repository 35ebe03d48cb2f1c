#pragma once
// The mechanism every draggable item shares: the item follows the pointer at
// the offset at which it was picked up, in the plane z = 0, and remembers
// where it stood when the component started, so that a family can send it
// back there on release.
//
// The pointer hooks are fixed here; a family (ToolItem, SlotItem) or a class
// fills in press, dragged and release. Each of the three notifications is
// raised at the end of its handling, and only when somebody subscribed.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/base/math.hpp"

namespace sc {

class GameObject;

class Draggable : public Behaviour {
public:
    // A list of parameterless callbacks with add and remove.
    class Notification {
    public:
        using Id = std::uint64_t;
        // Returns the id that remove takes.
        Id add(std::function<void()> fn);
        // False if no callback has that id.
        bool remove(Id id);
        bool empty() const { return subscribers_.empty(); }
        // Calls every callback subscribed when the raise began, in the order
        // they were added; a callback may add or remove callbacks, itself included.
        void raise() const;

    private:

        std::vector<std::pair<Id, std::function<void()>>> subscribers_;
        Id next_ = 1;
    };

    // Never set: its z is the depth of the pointer's world point (0).
    Vec3 screenPoint{0, 0, 0};
    // Item position minus the pointer's world point, taken at pick-up.
    Vec3 offset{0, 0, 0};
    // The item's world position when the component started: its return point.
    Vec3 pos{0, 0, 0};
    // Farther than this (scene units) from `pos` during a press, the item was
    // carried away: its return home is asked for; it is heard when the item
    // is let go at least this far from `pos`.
    static constexpr float kCarriedAway = 0.5f;

    Notification ActionDownEvent;
    Notification ActionMoveEvent;
    Notification ActionUpEvent;

    // Called once by the engine before the first update and before any pointer
    // event reaches the component (for one added at run time, at the latest in
    // the next frame): takes `pos`.
    void start() final;
    // Called by the engine when the pointer goes down on the item's collider:
    // takes `offset`, then press(), then ActionDownEvent.
    void on_pointer_down() final;
    // Called by the engine every frame while the pointer that pressed the item
    // is held: moves the item to the pointer plus `offset` at z = 0, then
    // dragged(), then ActionMoveEvent. A press the component did not see (it
    // was added or enabled while the pointer was already down on the item)
    // is handled first, as on_pointer_down would have.
    void on_pointer_drag() final;
    // Called by the engine when that pointer goes up: release(), then
    // ActionUpEvent; nothing for a press the component never had. A
    // component destroyed during the press gets none of this.
    // An item that was carried away and is back at `pos` after release()
    // asks for the engine's "return home" sound; it is heard only when the
    // item travels home from where it was let go and the scene took no pass
    // of it in this press (pass_taken).
    void on_pointer_up() final;
    // A press held while the component is disabled is not its press.
    void on_disable() override { pressed_ = false; }
    // Called by a zone that counted a pass of this item (a stroke of a
    // sprayer or a brush): the item's trip home after this press is the
    // scene's own, not a refusal, and is not announced.
    void pass_taken() { pass_taken_ = true; }
    // A draggable item always takes a press.
    bool takes_press() const final { return true; }

protected:
    // The class's own press handling, after the offset has been taken.
    virtual void press() {}
    // The class's own drag handling, after the item has moved.
    virtual void dragged() {}
    // The class's own release handling (most send the item back to `pos`).
    virtual void release() {}

    // The pointer's world point at the depth of `screenPoint`.
    Vec3 pointer_world() const;

    // Small acts the families are made of; a missing object or component is
    // a ScriptError naming it.
    void set_color(std::string_view name, Color c) const;
    static void set_order(GameObject& o, int order);
    void play_click() const;

private:
    float carried_ = 0;         // farthest from `pos` during this press
    bool pressed_ = false;      // this component has had the press now held
    bool pass_taken_ = false;   // a zone counted a pass during this press
};

}  // namespace sc

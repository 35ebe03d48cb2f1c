#pragma once
// The engine's own sounds, which no scene object plays: the answer to a
// touch on something that takes no press now ("not_yet": a locked job, a
// disabled button, an item not offered yet), the sound of a dragged item
// going back home ("return_home") and a tap on a box of the grown-ups'
// panels ("key_tap"). The engine, its overlays and the draggable family ask
// for them; every sound backend plays each once, as it is asked for, unless
// it was asked for unheard; the headless driver writes all of them as
// `sound NAME` lines.

#include <cstdint>
#include <deque>
#include <string>

namespace sc {

class GameObject;

inline constexpr const char* kNotYetSound = "not_yet";
inline constexpr const char* kReturnHomeSound = "return_home";
inline constexpr const char* kKeyTapSound = "key_tap";

class UiSounds {
public:
    struct Request {
        uint64_t number;   // 1, 2, 3 ... in the order asked
        std::string clip;
        bool heard = true; // false: written by the headless driver, not played
    };
    // Asks for the clip to be played once, now; `heard` false only records it.
    void play(std::string clip, bool heard = true);
    // The last few asked for, oldest first: a reader keeps the number of the
    // last it has played and plays those after it.
    const std::deque<Request>& recent() const { return recent_; }
    uint64_t last_number() const { return next_ - 1; }

private:
    static constexpr size_t kKept = 16;
    std::deque<Request> recent_;
    uint64_t next_ = 1;
};

// Whether a press on the object is taken by something: an enabled behaviour
// of it that takes presses now (a draggable item, an enabled button), or a
// collider that the scene data marks as pressed through the scene's own
// tests ("scene_press").
bool takes_press(const GameObject& o);

}  // namespace sc

/*
 * Translates window mouse and finger events into pointer and touch changes on Input, spreading
 * events that crowd into one frame over the frames after it. begin_frame runs first and applies
 * the stored move and the releases that are due; the event calls that follow either act at once or
 * leave their work in held_move_, mouse_up_pending_ or a finger's up_pending. primary_ names the
 * owner of the single pointer: a press takes it while it is None, and primary_release gives it
 * back. Fingers other than the owner change just their own entry in in.touches.
 */
#include "platform/window/pointer_mapper.hpp"

namespace sc {

namespace {
Touch* touch_of(Input& in, int finger) {
    for (Touch& t : in.touches)
        if (t.finger == finger) return &t;
    return nullptr;
}
}  // namespace

// Press at A, slide to B and let go, all in frame 1: frame 1 shows the press at A, frame 2 the
// move to B, frame 3 the release.
void PointerMapper::begin_frame(Input& in) {
    moved_ = false;
    if (held_move_) {
        // The move kept from the press's frame; a release kept with it waits one frame more.
        in.move(*held_move_);
        held_move_.reset();
        moved_ = true;
    }
    if (mouse_up_pending_ && !moved_) {
        mouse_up_pending_ = false;
        primary_release(in);
    }
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        bool primary = primary_ == Primary::Finger && primary_finger_ == it->first;
        if (!it->second.up_pending || (primary && moved_)) { ++it; continue; }
        if (Touch* t = touch_of(in, it->second.index))
            t->phase = it->second.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
        if (primary_ == Primary::Finger && primary_finger_ == it->first) primary_release(in);
        it = fingers_.erase(it);
    }
}

void PointerMapper::primary_release(Input& in) {
    in.release();
    primary_ = Primary::None;
    held_move_.reset();
}

void PointerMapper::primary_move(Input& in, Vec2 at) {
    // A move already held is overwritten even when the pointer is back at the press point, so the
    // last position of the frame is what survives.
    if (held_move_ || (in.pointer_down && at != in.pointer)) {
        held_move_ = at;
    } else if (at != in.pointer) {
        in.move(at);
        moved_ = true;
    }
}

bool PointerMapper::release_waits(const Input& in, Vec2 at) const {
    return held_move_ || moved_ || at != in.pointer;
}

namespace {
// Shifting by a number outside 0 to 31 is undefined, so such buttons share bit 31: buttons 40 and
// 31 count as one.
uint32_t button_bit(int button) { return button >= 0 && button < 32 ? 1u << button : 1u << 31; }
}  // namespace

void PointerMapper::mouse_down(Input& in, float x, float y, int button) {
    if (primary_ == Primary::Mouse) {
        // Another button joins the press (unless its release already came this frame).
        if (!mouse_up_pending_) mouse_buttons_ |= button_bit(button);
        return;
    }
    if (primary_ != Primary::None) return;
    primary_ = Primary::Mouse;
    mouse_buttons_ = button_bit(button);
    in.press(view_.to_engine(x, y));
}

void PointerMapper::mouse_move(Input& in, float x, float y) {
    if (primary_ == Primary::Finger) return;
    if (primary_ == Primary::Mouse) primary_move(in, view_.to_engine(x, y));
    else in.move(view_.to_engine(x, y));
}

void PointerMapper::mouse_up(Input& in, float x, float y, int button) {
    if (primary_ != Primary::Mouse || mouse_up_pending_) return;
    // With buttons 0 and 1 held the mask is 3; letting go of 0 leaves 2, so the press goes on.
    mouse_buttons_ &= ~button_bit(button);
    Vec2 at = view_.to_engine(x, y);
    bool wait = in.pointer_down || release_waits(in, at);
    primary_move(in, at);
    if (mouse_buttons_) return;   // another button still holds the press
    if (wait) mouse_up_pending_ = true;
    else primary_release(in);
}

int PointerMapper::free_index() const {
    for (int i = 0;; ++i) {
        bool used = false;
        for (auto& [id, f] : fingers_) used = used || f.index == i;
        if (!used) return i;
    }
}

void PointerMapper::finger_down(Input& in, int64_t id, float x, float y) {
    if (fingers_.count(id)) return;
    Vec2 at = view_.to_engine(x, y);
    // Picked before the map entry exists, or the new finger would itself count as using an index.
    int index = free_index();
    fingers_[id] = {index};
    // A finger whose last touch still shows as ending this frame gets a fresh entry.
    std::erase_if(in.touches, [&](const Touch& t) { return t.finger == index; });
    in.touches.push_back({index, at, TouchPhase::Began});
    if (primary_ == Primary::None) {
        primary_ = Primary::Finger;
        primary_finger_ = id;
        in.press(at);
    }
}

void PointerMapper::finger_move(Input& in, int64_t id, float x, float y) {
    auto it = fingers_.find(id);
    if (it == fingers_.end() || it->second.up_pending) return;
    Vec2 at = view_.to_engine(x, y);
    if (Touch* t = touch_of(in, it->second.index)) {
        t->position = at;
        // Began is kept, because finger_up reads it to see that the touch is new and its release
        // has to wait.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    }
    if (primary_ == Primary::Finger && primary_finger_ == id) primary_move(in, at);
}

void PointerMapper::finger_up(Input& in, int64_t id, float x, float y, bool cancelled) {
    auto it = fingers_.find(id);
    if (it == fingers_.end() || it->second.up_pending) return;
    Vec2 at = view_.to_engine(x, y);
    Touch* t = touch_of(in, it->second.index);
    if (t) t->position = at;
    bool primary = primary_ == Primary::Finger && primary_finger_ == id;
    bool wait = t && t->phase == TouchPhase::Began;
    if (primary) {
        wait = wait || release_waits(in, at);
        primary_move(in, at);
    }
    if (wait) {
        it->second.up_pending = true;
        it->second.cancelled = cancelled;
        return;
    }
    if (t) t->phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
    if (primary) primary_release(in);
    fingers_.erase(it);
}

// Ends everything at once, with no waiting for the next frame. The touches stay listed as
// Cancelled, and finger_down removes such an entry when its index is reused.
void PointerMapper::release_all(Input& in) {
    for (auto& [id, f] : fingers_)
        if (Touch* t = touch_of(in, f.index)) t->phase = TouchPhase::Cancelled;
    fingers_.clear();
    mouse_up_pending_ = false;
    mouse_buttons_ = 0;
    held_move_.reset();
    if (primary_ != Primary::None) primary_release(in);
}

}  // namespace sc

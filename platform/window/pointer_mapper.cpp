#include "platform/window/pointer_mapper.hpp"

#include <algorithm>

namespace sc {

namespace {
Touch* touch_of(Input& in, int finger) {
    for (Touch& t : in.touches)
        if (t.finger == finger) return &t;
    return nullptr;
}

void end_touch(Input& in, int finger, bool cancelled) {
    if (Touch* t = touch_of(in, finger)) t->phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
}

// Shifting by a number outside 0 to 31 is undefined, so such buttons share bit 31: buttons 40 and
// 31 count as one.
uint32_t button_bit(int button) { return button >= 0 && button < 32 ? 1u << button : 1u << 31; }
}  // namespace

void PointerMapper::begin_frame(Input& in) {
    moved_ = false;
    while (!waiting_.empty() && apply(in, waiting_.front())) waiting_.pop_front();
    for (const Ending& e : endings_) end_touch(in, e.touch, e.cancelled);
    endings_.clear();
}

void PointerMapper::send(Input& in, const Change& c) {
    if (waiting_.empty() && apply(in, c)) return;
    waiting_.push_back(c);
}

bool PointerMapper::apply(Input& in, const Change& c) {
    switch (c.kind) {
    case Change::Press:
        // Not in the frame of a release: the game would see the release last.
        if (in.pointer_up || in.back_released) return false;
        in.press(c.at);
        if (c.touch >= 0) in.touches.push_back({c.touch, c.at, TouchPhase::Began});
        return true;
    case Change::Move:
        if (c.at == in.pointer) return true;
        if (in.pointer_down || in.pointer_up || in.back_released) return false;
        in.move(c.at);
        moved_ = moved_ || in.pointer_held;
        if (Touch* t = c.touch >= 0 ? touch_of(in, c.touch) : nullptr) {
            t->position = c.at;
            t->phase = TouchPhase::Moved;
        }
        return true;
    case Change::Release:
        // Its move came just before it: the release lands where the pointer is.
        if (in.pointer_down || moved_ || in.back_released) return false;
        in.release();
        if (c.touch >= 0) end_touch(in, c.touch, c.cancelled);
        return true;
    case Change::Back:
        if (in.pointer_down || in.pointer_up || moved_ || in.back_released) return false;
        in.back_released = true;
        return true;
    }
    return true;
}

void PointerMapper::mouse_down(Input& in, float x, float y, int button) {
    if (primary_ == Primary::Mouse) {
        mouse_buttons_ |= button_bit(button);   // another button joins the press
        return;
    }
    if (primary_ != Primary::None) return;
    primary_ = Primary::Mouse;
    mouse_buttons_ = button_bit(button);
    send(in, {Change::Press, view_.to_engine(x, y)});
}

void PointerMapper::mouse_move(Input& in, float x, float y) {
    if (primary_ == Primary::Finger) return;
    send(in, {Change::Move, view_.to_engine(x, y)});
}

void PointerMapper::mouse_up(Input& in, float x, float y, int button) {
    if (primary_ != Primary::Mouse) return;
    mouse_buttons_ &= ~button_bit(button);
    Vec2 at = view_.to_engine(x, y);
    send(in, {Change::Move, at});
    if (mouse_buttons_) return;   // another button still holds the press
    primary_ = Primary::None;
    send(in, {Change::Release, at});
}

int PointerMapper::free_index(const Input& in) const {
    for (int i = 0;; ++i) {
        bool used = std::any_of(in.touches.begin(), in.touches.end(), [&](const Touch& t) { return t.finger == i; }) ||
                    std::any_of(waiting_.begin(), waiting_.end(), [&](const Change& c) { return c.touch == i; });
        for (auto& [id, index] : fingers_) used = used || index == i;
        if (!used) return i;
    }
}

// The primary finger's touch begins, moves and ends with the pointer, so
// that what follows the touch sees what follows the pointer; other fingers'
// touches change as their events come.
void PointerMapper::finger_down(Input& in, int64_t id, float x, float y) {
    if (fingers_.count(id)) return;
    Vec2 at = view_.to_engine(x, y);
    int index = free_index(in);
    fingers_[id] = index;
    if (primary_ == Primary::None) {
        primary_ = Primary::Finger;
        primary_finger_ = id;
        send(in, {Change::Press, at, index});
        return;
    }
    if (primary_ == Primary::Finger && holds_nothing(in)) {
        // The pointer's finger rests on nothing (a thumb holding the phone):
        // the new finger takes the pointer over. The pointer lets go where it
        // is, then presses here; the old finger's touch goes on as any other.
        primary_finger_ = id;
        send(in, {Change::Release, in.pointer});
        send(in, {Change::Press, at, index});
        return;
    }
    in.touches.push_back({index, at, TouchPhase::Began});
}

// The game has seen the pointer's press (it landed in an earlier frame and
// nothing waits behind it) and says that it holds nothing.
bool PointerMapper::holds_nothing(const Input& in) const {
    return in.pointer_held && !in.pointer_down && waiting_.empty() && !in.pointer_holds;
}

void PointerMapper::finger_move(Input& in, int64_t id, float x, float y) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    Vec2 at = view_.to_engine(x, y);
    if (primary_ == Primary::Finger && primary_finger_ == id) {
        send(in, {Change::Move, at, it->second});
        return;
    }
    if (Touch* t = touch_of(in, it->second)) {
        t->position = at;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    }
}

void PointerMapper::finger_up(Input& in, int64_t id, float x, float y, bool cancelled) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    int index = it->second;
    fingers_.erase(it);
    Vec2 at = view_.to_engine(x, y);
    if (primary_ == Primary::Finger && primary_finger_ == id) {
        primary_ = Primary::None;
        send(in, {Change::Move, at, index});
        send(in, {Change::Release, at, index, cancelled});
        return;
    }
    Touch* t = touch_of(in, index);
    if (!t) return;
    t->position = at;
    if (t->phase == TouchPhase::Began) endings_.push_back({index, cancelled});   // seen beginning first
    else t->phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
}

void PointerMapper::back_key(Input& in) { send(in, {Change::Back, {}}); }

void PointerMapper::release_all(Input& in) {
    for (auto& [id, index] : fingers_) end_touch(in, index, true);
    for (const Change& c : waiting_)
        if (c.touch >= 0) end_touch(in, c.touch, true);   // those not begun yet are not there
    for (const Ending& e : endings_) end_touch(in, e.touch, true);
    fingers_.clear();
    endings_.clear();
    std::erase_if(waiting_, [](const Change& c) { return c.kind != Change::Back; });
    mouse_buttons_ = 0;
    primary_ = Primary::None;
    if (in.pointer_held) in.release();
}

}  // namespace sc

/*
 * Resolves sprite images and animator states by name and runs frame clips: play picks a clip,
 * advance moves its clock, current_frame turns that clock into an image name.
 */
#include "platform/engine/components.hpp"

namespace sc {

int Sprite::find_sprite(const std::string& name) const {
    if (name.empty()) return -1;
    for (size_t i = 0; i < collection.size(); ++i)
        if (collection[i] == name) return int(i);
    return -1;
}

const std::string& Sprite::current_image() const {
    if (sprite_id >= 0 && sprite_id < int(collection.size())) return collection[size_t(sprite_id)];
    return image;
}

void SpriteAnimation::play(const std::string& name) {
    int found = clips.empty() ? -1 : 0;
    if (!name.empty()) {
        found = -1;
        // With duplicate names the last clip wins, whereas find_sprite returns the first match.
        for (size_t i = 0; i < clips.size(); ++i)
            if (clips[i].name == name) found = int(i);
    }
    // An unknown name leaves the current clip and its time untouched.
    if (found < 0) return;
    clip = found;
    time = 0;
    playing = true;
}

void SpriteAnimation::advance(float dt) {
    if (!playing || clip < 0) return;
    time += dt;
    const Clip& c = clips[size_t(clip)];
    float length = c.fps > 0 ? float(c.frames.size()) / c.fps : 0;
    if (!c.loop && time >= length) {
        time = length;
        playing = false;
    }
}

std::string SpriteAnimation::current_frame() const {
    if (clip < 0) return {};
    const Clip& c = clips[size_t(clip)];
    if (c.frames.empty()) return {};
    size_t n = c.frames.size();
    size_t i = c.fps > 0 ? size_t(time * c.fps) : 0;
    // A finished one-shot holds its last frame: 4 frames at 10 fps stop at 0.4 s, giving index 4,
    // clamped to 3.
    i = c.loop ? i % n : (i < n ? i : n - 1);
    return c.frames[i];
}

// The pointer refers into states, so changing that vector can invalidate it.
const Animator::State* Animator::find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace sc

#pragma once
// A scene object: name, tag, active state, place in the hierarchy, transform,
// the built-in components and the behaviours attached to it.
//
// Transforms compose as translate * rotate-about-z * scale: world position
// = parent position + R(parent z angle) * (parent lossy scale * local
// position). Rotations are Euler angles in degrees; drawing and composition
// use the z angle only (a 2D engine).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/components.hpp"
#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"

namespace sc {

class Engine;

enum class Space { Self, World };

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void set_name(std::string n);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }

    // Active state: own, and in the hierarchy (own and every parent's).
    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool on);

    GameObject* parent() const { return parent_; }
    // Re-parents the object; with keep_world its world position, angle and
    // scale stay as they are. nullptr makes it a root.
    void set_parent(GameObject* p, bool keep_world = true);
    size_t child_count() const { return children_.size(); }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<GameObject*>& children() const { return children_; }
    // First descendant with that name (depth first), or nullptr.
    GameObject* find_descendant(std::string_view n) const;

    // --- Transform ---
    Vec3 local_position() const { return local_pos_; }
    void set_local_position(Vec3 p) { local_pos_ = p; }
    Vec3 position() const;            // world
    void set_position(Vec3 world);
    Vec3 local_euler() const { return local_euler_; }
    void set_local_euler(Vec3 e) { local_euler_ = e; }
    Vec3 euler() const;               // world (angles add up the hierarchy)
    void set_euler(Vec3 world);
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) { local_scale_ = s; }
    Vec3 lossy_scale() const;
    // Rotates by `by` degrees about the object's own axes or the world's.
    void rotate(Vec3 by, Space space = Space::Self);
    // Moves by `by` along the object's own axes (turned with it, not scaled)
    // or the world's.
    void translate(Vec3 by, Space space = Space::Self);
    // The object's right axis (its local +x) in world space.
    Vec3 right() const;
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;

    // --- Built-in components ---
    template <class T> T* get() const { return std::get<std::unique_ptr<T>>(components_).get(); }
    template <class T> T& add() {
        auto& p = std::get<std::unique_ptr<T>>(components_);
        if (!p) p = std::make_unique<T>();
        return *p;
    }
    template <class T> void remove() { std::get<std::unique_ptr<T>>(components_).reset(); }

    // The component, or a ScriptError naming the object and what it lacks.
    Sprite& sprite() const;
    Collider& collider() const;
    AudioSource& audio() const;
    ParticleSystem& particles() const;
    Animator& animator() const;
    SpriteAnimation& sprite_animation() const;
    UiButton& ui_button() const;

    // World bounds of the collider; empty when it is missing, disabled or the object inactive.
    Bounds collider_bounds() const;
    // World bounds of the sprite as drawn (its size, or the clipped part of
    // it, scaled, turned and placed with the object; no depth: min.z = max.z
    // = the object's z); empty when it is missing, disabled or the object inactive.
    Bounds sprite_bounds() const;

    // The particle systems of this object and all its descendants, inactive
    // ones included: play or stop them all; playing while any of them plays.
    // A hierarchy with no particle system is a ScriptError naming the object.
    void play_particles();
    void stop_particles();
    bool particles_playing() const;

    // The shared material of the sprite: its texture offset moves every
    // sprite that names it. A ScriptError when the sprite names none.
    Material& shared_material() const;

    // --- Behaviours ---
    template <class T, class... Args> T& add_behaviour(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *b;
        attach(std::move(b));
        return ref;
    }
    // Attaches a behaviour built elsewhere (the scene loader).
    Behaviour& attach(std::unique_ptr<Behaviour> b);
    // First behaviour of that type that is not being destroyed.
    template <class T> T* get_behaviour() const {
        for (auto& b : behaviours_)
            if (!b->destroying())
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    Behaviour* find_behaviour(std::string_view class_name) const;
    template <class T> void destroy_behaviour() {
        if (auto* b = get_behaviour<T>()) b->destroy();
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Invokes `op` on every behaviour of this object that publishes it.
    // False if none does.
    bool send(std::string_view op, std::optional<int> arg = std::nullopt) { return send_arg(op, op_arg(arg)); }
    bool send(std::string_view op, GameObject& arg) { return send_arg(op, OpArg(&arg)); }
    bool send_arg(std::string_view op, const OpArg& arg);

    // Kept when a new scene loads.
    void keep_across_scenes() { persistent_ = true; }
    bool persistent() const;

    // Destroys the object and its children at the end of the frame.
    void destroy();
    bool destroying() const { return destroying_; }

    Engine& engine() const { return *engine_; }
    Lifetime& lifetime() { return lifetime_; }
    uint64_t id() const { return id_; }

private:
    friend class Engine;
    friend class Behaviour;
    static Vec3 transform_point_of(const GameObject* frame, Vec3 local);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool persistent_ = false;
    bool destroying_ = false;
    uint64_t id_ = 0;
    uint64_t generation_ = 0;  // which scene load built it
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 local_pos_{0, 0, 0};
    Vec3 local_euler_{0, 0, 0};
    Vec3 local_scale_{1, 1, 1};
    std::tuple<std::unique_ptr<Sprite>, std::unique_ptr<SpriteAnimation>, std::unique_ptr<Collider>,
               std::unique_ptr<AudioSource>, std::unique_ptr<ParticleSystem>, std::unique_ptr<Animator>,
               std::unique_ptr<Camera>, std::unique_ptr<UiButton>, std::unique_ptr<Text>>
        components_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    Lifetime lifetime_;
};

}  // namespace sc

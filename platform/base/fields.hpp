#pragma once
// A behaviour's fields as written in its scene-data entry. Each behaviour
// reads its own fields, with defaults; a missing required field or a field
// of the wrong type throws SceneDataError naming the file, the object and
// the field.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"

namespace sc {

class GameObject;

// A field that names another object of the scene; resolved after every
// object of the scene has been built.
struct ObjectRef {
    std::string name;
    Handle<GameObject> object;

    GameObject* get() const { return object.get(); }
    explicit operator bool() const { return get() != nullptr; }
};

class Fields {
public:
    struct Impl;
    Fields(const Impl* impl, std::string where) : impl_(impl), where_(std::move(where)) {}

    bool has(std::string_view key) const;

    float get_float(std::string_view key, float def) const;
    int get_int(std::string_view key, int def) const;
    bool get_bool(std::string_view key, bool def) const;
    std::string get_string(std::string_view key, std::string def = {}) const;
    Vec2 get_vec2(std::string_view key, Vec2 def) const;
    Vec3 get_vec3(std::string_view key, Vec3 def) const;
    Color get_color(std::string_view key, Color def) const;
    std::vector<std::string> get_strings(std::string_view key) const;

    float require_float(std::string_view key) const;
    int require_int(std::string_view key) const;
    std::string require_string(std::string_view key) const;

    // Binds `ref` to the object named by the field (a string). An absent or
    // empty field leaves it empty; a name the scene lacks is an error.
    void get_ref(std::string_view key, ObjectRef& ref) const;
    void require_ref(std::string_view key, ObjectRef& ref) const;

    // "file.json: object "name": ..."
    [[noreturn]] void fail(std::string_view key, std::string_view what) const;
    const std::string& where() const { return where_; }

    // References requested so far, resolved by the loader once the scene is built.
    std::vector<ObjectRef*>& pending_refs() const { return refs_; }

private:
    std::string prefix() const;
    [[noreturn]] void missing(std::string_view key) const;

    const Impl* impl_;
    std::string where_;
    mutable std::vector<ObjectRef*> refs_;
};

}  // namespace sc

#pragma once
// What Fields reads from: one behaviour entry of a scene file. Only the scene
// loader builds these; behaviours see Fields alone.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/fields.hpp"
#include "platform/base/json_tree.hpp"

namespace sc {

struct Fields::Impl {
    // The behaviour's object; its "class" and "enabled" belong to the loader
    // and are not fields.
    const JsonNode& entry;
    std::string class_name;
    // Each reference asked for, with the field that named it, for the loader's messages.
    mutable std::vector<std::pair<ObjectRef*, std::string>> refs;
};

// True when a JSON number is a finite 32-bit float (1e39 is not: it would be infinity).
inline bool fits_float(const JsonNode& v) { return std::isfinite(float(v.as_double())); }

}  // namespace sc

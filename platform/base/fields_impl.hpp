#pragma once
// What Fields reads from: one behaviour entry of a scene file. Only the scene
// loader builds these; behaviours see Fields alone.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/fields.hpp"

namespace sc {

struct Fields::Impl {
    const nlohmann::json& entry;  // the behaviour's object, "class" included
    std::string class_name;
    // Each reference asked for, with the field that named it, for the loader's messages.
    mutable std::vector<std::pair<ObjectRef*, std::string>> refs;
};

// True when a JSON number is a finite 32-bit float (1e39 is not: it would be infinity).
inline bool fits_float(const nlohmann::json& v) { return std::isfinite(float(v.get<double>())); }

}  // namespace sc

/*
 * Gives typed access to the JSON entry of one behaviour. The getters look the key up, return the
 * default when it is absent, and otherwise check type and range before converting; a bad value
 * throws SceneDataError through fail. The require functions test for presence first and then reuse
 * the getters. References are only recorded here, by name and address, for later resolution.
 */
#include "platform/base/fields.hpp"

#include <climits>
#include <cmath>

#include "platform/base/errors.hpp"
#include "platform/base/fields_impl.hpp"

namespace sc {

namespace {

const JsonNode* lookup(const Fields::Impl* impl, std::string_view key) {
    // "class" and "enabled" count as absent even when written, so a behaviour cannot read them as
    // fields of its own. A null impl makes every key absent.
    if (!impl || !impl->entry.is_object() || key == "class" || key == "enabled") return nullptr;
    auto it = impl->entry.find(key);
    return it == impl->entry.end() ? nullptr : &*it;
}

// n numbers of an array, or false.
bool numbers(const JsonNode& v, size_t n, float* out) {
    // The exact size test lets callers try two lengths in turn, since at most one can match. A bad
    // element part way leaves earlier slots of out written.
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        const JsonNode& e = v.first[i];
        if (!e.is_number() || !fits_float(e)) return false;
        out[i] = e.as_float();
    }
    return true;
}

// " (VALUE is out of range)" for the first number of an array too large for a float.
std::string out_of_range_in(const JsonNode& v) {
    if (v.is_array())
        for (auto& e : v)
            if (e.is_number() && !fits_float(e)) return " (" + e.dump() + " is out of range)";
    return {};
}

}  // namespace

bool Fields::has(std::string_view key) const { return lookup(impl_, key) != nullptr; }

std::string Fields::prefix() const {
    std::string msg = where_ + ": ";
    if (impl_ && !impl_->class_name.empty()) msg += "behaviour " + impl_->class_name + ": ";
    return msg;
}

// Does not return, which is why the getters go on to convert the value without an else.
void Fields::fail(std::string_view key, std::string_view what) const {
    throw SceneDataError(prefix() + "field \"" + std::string(key) + "\" " + std::string(what));
}

void Fields::missing(std::string_view key) const {
    throw SceneDataError(prefix() + "missing required field \"" + std::string(key) + "\"");
}

float Fields::get_float(std::string_view key, float def) const {
    const JsonNode* v = lookup(impl_, key);
    if (!v) return def;
    if (!v->is_number()) fail(key, "must be a number");
    if (!fits_float(*v)) fail(key, "is out of range: " + v->dump());
    return v->as_float();
}

int Fields::get_int(std::string_view key, int def) const {
    const JsonNode* v = lookup(impl_, key);
    if (!v) return def;
    if (v->is_number_unsigned()) {
        // Compared while still unsigned, because a value beyond the signed range could turn
        // negative if converted first.
        if (v->unsigned_integer > uint64_t(INT_MAX)) fail(key, "is out of range for an integer: " + v->dump());
        return v->as_int();
    }
    if (v->is_number_integer()) {
        int64_t i = v->integer;
        if (i < INT_MIN || i > INT_MAX) fail(key, "is out of range for an integer: " + v->dump());
        return int(i);
    }
    if (v->is_number_float()) {
        double d = v->real;
        // Accepts 3.0 as 3 and refuses 2.5. A NaN is refused here too, as it differs from itself.
        if (d != std::floor(d)) fail(key, "must be a whole number");
        // Must come before the cast, since converting a double that does not fit an int is
        // undefined.
        if (d < double(INT_MIN) || d > double(INT_MAX)) fail(key, "is out of range for an integer: " + v->dump());
        return int(d);
    }
    fail(key, "must be an integer");
}

bool Fields::get_bool(std::string_view key, bool def) const {
    const JsonNode* v = lookup(impl_, key);
    if (!v) return def;
    if (!v->is_boolean()) fail(key, "must be true or false");
    return v->boolean;
}

std::string Fields::get_string(std::string_view key, std::string def) const {
    const JsonNode* v = lookup(impl_, key);
    if (!v) return def;
    if (!v->is_string()) fail(key, "must be a string");
    return v->as_string();
}

Vec2 Fields::get_vec2(std::string_view key, Vec2 def) const {
    const JsonNode* v = lookup(impl_, key);
    if (!v) return def;
    float f[2];
    if (!numbers(*v, 2, f)) fail(key, "must be an array of 2 numbers" + out_of_range_in(*v));
    return {f[0], f[1]};
}

Vec3 Fields::get_vec3(std::string_view key, Vec3 def) const {
    const JsonNode* v = lookup(impl_, key);
    if (!v) return def;
    float f[3] = {0, 0, 0};
    // Two numbers are enough: [5, 2] gives (5, 2, 0).
    if (!numbers(*v, 3, f) && !numbers(*v, 2, f)) fail(key, "must be an array of 2 or 3 numbers" + out_of_range_in(*v));
    return {f[0], f[1], v->size() == 3 ? f[2] : 0.0f};
}

Color Fields::get_color(std::string_view key, Color def) const {
    const JsonNode* v = lookup(impl_, key);
    if (!v) return def;
    float f[4] = {1, 1, 1, 1};
    // Without a fourth number alpha is 1, so the colour is opaque.
    if (!numbers(*v, 4, f) && !numbers(*v, 3, f)) fail(key, "must be an array of 3 or 4 numbers (r, g, b[, a])" + out_of_range_in(*v));
    return {f[0], f[1], f[2], v->size() == 4 ? f[3] : 1.0f};
}

std::vector<std::string> Fields::get_strings(std::string_view key) const {
    const JsonNode* v = lookup(impl_, key);
    if (!v) return {};
    if (!v->is_array()) fail(key, "must be an array of strings");
    std::vector<std::string> out;
    out.reserve(v->size());
    for (auto& e : *v) {
        if (!e.is_string()) fail(key, "must be an array of strings");
        out.push_back(e.as_string());
    }
    return out;
}

float Fields::require_float(std::string_view key) const {
    if (!has(key)) missing(key);
    // The 0 is never returned, as the key is known to be present.
    return get_float(key, 0);
}

int Fields::require_int(std::string_view key) const {
    if (!has(key)) missing(key);
    return get_int(key, 0);
}

std::string Fields::require_string(std::string_view key) const {
    // Only presence is required, so an empty string passes; require_ref refuses one.
    if (!has(key)) missing(key);
    return get_string(key);
}

void Fields::get_ref(std::string_view key, ObjectRef& ref) const {
    // Reset first, so an absent or empty field also drops an earlier binding.
    ref = {};
    std::string name = get_string(key);
    if (name.empty()) return;
    ref.name = std::move(name);
    // The address is stored, so ref must neither move nor be destroyed until the references have
    // been resolved.
    refs_.push_back(&ref);
    if (impl_) impl_->refs.emplace_back(&ref, std::string(key));
}

void Fields::require_ref(std::string_view key, ObjectRef& ref) const {
    // A field that is present but empty is reported as missing, because get_ref would silently
    // leave ref unbound.
    if (!has(key) || get_string(key).empty()) missing(key);
    get_ref(key, ref);
}

}  // namespace sc

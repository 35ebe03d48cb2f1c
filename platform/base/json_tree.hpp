#pragma once
// A read-only JSON tree for the scene data, built in one go and freed in one
// go: nodes in one array, each container's items side by side, an object's
// members in the order of their keys (bytewise; of a key given twice, the
// last), strings pointing into the text where they hold no escape.
//
// JsonTree::read_plain reads the JSON the scene files are written in and
// gives up (an empty optional, never an error) on anything else: bad syntax,
// a \u escape, a byte outside printable ASCII in a string, a number a double
// cannot hold, deep nesting. The caller then reads the text with nlohmann's
// parser, for its exact messages, and takes the tree from that
// (JsonTree::from). Either way the same text gives the same tree.
//
// A number keeps nlohmann's kind: a whole number without a sign is unsigned,
// one with a minus sign an integer, one too large for 64 bits, or with a
// fraction or an exponent, a double.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sc {

struct JsonNode {
    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    union {                            // a number, by its kind
        int64_t integer = 0;
        uint64_t unsigned_integer;
        double real;
    };
    std::string_view text;             // a string's value
    std::string_view key;              // an object member's key
    JsonNode* first = nullptr;         // an array's elements, an object's members
    uint32_t count = 0;

    bool is_null() const noexcept { return kind == Kind::Null; }
    bool is_boolean() const noexcept { return kind == Kind::Boolean; }
    bool is_number() const noexcept { return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float; }
    bool is_number_integer() const noexcept { return kind == Kind::Integer || kind == Kind::Unsigned; }
    bool is_number_unsigned() const noexcept { return kind == Kind::Unsigned; }
    bool is_number_float() const noexcept { return kind == Kind::Float; }
    bool is_string() const noexcept { return kind == Kind::String; }
    bool is_array() const noexcept { return kind == Kind::Array; }
    bool is_object() const noexcept { return kind == Kind::Object; }

    // Elements or members; nothing for a scalar.
    const JsonNode* begin() const noexcept { return first; }
    const JsonNode* end() const noexcept { return first + count; }
    JsonNode* begin() noexcept { return first; }
    JsonNode* end() noexcept { return first + count; }
    // As nlohmann counts: a container's items, 0 for null, 1 for a scalar.
    size_t size() const noexcept { return is_array() || is_object() ? count : is_null() ? 0 : 1; }

    // A member's key is `k` (byte by byte in place: keys are short).
    bool key_is(std::string_view k) const noexcept {
        if (key.size() != k.size()) return false;
        for (size_t i = 0; i < k.size(); ++i)
            if (key[i] != k[i]) return false;
        return true;
    }
    // The member of that key, or end() (for a non-object too).
    const JsonNode* find(std::string_view k) const noexcept;
    bool contains(std::string_view k) const noexcept { return find(k) != end(); }
    // The member of that key, or a null node.
    const JsonNode& operator[](std::string_view k) const noexcept;

    // A number as nlohmann converts it (a cast of the stored value). These
    // readers never throw (the browser build's exceptions cost a detour
    // through JavaScript at every call that might).
    double as_double() const noexcept;
    float as_float() const noexcept { return float(as_double()); }
    int as_int() const noexcept;
    std::string as_string() const { return std::string(text); }

    // A number written as nlohmann writes it ("1e+39"), for messages.
    std::string dump() const;
};

class JsonTree {
public:
    JsonTree();
    ~JsonTree();
    JsonTree(JsonTree&&) noexcept;
    JsonTree& operator=(JsonTree&&) noexcept;

    // The tree of `text` if it is plain scene JSON (see above); the tree
    // points into `text`, which must outlive it.
    static std::optional<JsonTree> read_plain(std::string_view text);
    // The tree of a document nlohmann has read.
    static JsonTree from(const nlohmann::json& doc);

    const JsonNode& root() const;
    // For rewriting values in place (the include's "$NAME"s).
    JsonNode& root();

    struct Store;  // the nodes and the strings they own

private:
    std::unique_ptr<Store> store_;
};

}  // namespace sc

/*
 * Turns JSON text, or a document nlohmann has already parsed, into one flat array of nodes.
 * PlainReader walks the text by recursive descent and Converter walks an nlohmann document, but
 * both append a container's items only after those of the containers inside it, and push the root
 * last. Until the array has stopped growing a container knows its items by index; link_items then
 * turns the indexes into pointers, so it must run once, at the end. Lookup by key relies on
 * members being sorted and unique, which sort_members ensures for text and nlohmann's own key
 * order for documents.
 */
#include "platform/base/json_tree.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>

#include <nlohmann/json.hpp>

namespace sc {

// Everything a tree's pointers and views refer to, apart from the source text. It sits on the heap
// behind JsonTree's pointer, so moving a tree leaves the nodes and strings at their addresses.
// `owned` is a deque because adding to its end never moves the strings already in it, short ones
// included; a vector of strings would leave the views dangling when it grew.
struct JsonTree::Store {
    std::vector<JsonNode> nodes;    // the items of every container, then the root
    std::string decoded;            // strings of the text that held escapes
    std::deque<std::string> owned;  // strings and keys of a tree taken from nlohmann
};

namespace {

// Far deeper than any scene; deeper text goes to nlohmann's parser, which names the limit.
constexpr int kMaxPlainDepth = 64;

// Bytewise, as std::string orders keys (byte by byte in place: keys are short).
bool key_before(std::string_view a, std::string_view b) noexcept {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    // Compared as unsigned: where char is signed, a byte from 0x80 up would otherwise sort before
    // ASCII, unlike std::string's order, and the two ways of building a tree would disagree.
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
}

// Sorts the members of an object by key and keeps the last of each key given
// twice. An insertion sort, stable: objects here have a few members.
size_t sort_members(JsonNode* first, size_t n) {
    for (size_t i = 1; i < n; ++i) {
        // A member already in place costs one comparison, so keys written in order are checked in
        // a single pass. Equal keys do not count as out of order, which keeps them in the order of
        // the text.
        if (!key_before(first[i].key, first[i - 1].key)) continue;
        JsonNode m = first[i];
        size_t j = i;
        for (; j > 0 && key_before(m.key, first[j - 1].key); --j) first[j] = first[j - 1];
        first[j] = m;
    }
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        // Equal keys are now neighbours, the latest last, so a member is skipped while its
        // successor has the same key. Members b:1, a:2, b:3 sort to a:2, b:1, b:3 and leave a:2,
        // b:3, with 2 returned.
        if (i + 1 < n && first[i + 1].key_is(first[i].key)) continue;
        first[out++] = first[i];
    }
    return out;
}

// While reading, a container's items are found by their index in the node
// array (it still grows); `first` is set once it is whole.
void link_items(std::vector<JsonNode>& nodes) {
    for (JsonNode& n : nodes)
        if (n.is_array() || n.is_object()) {
            // `integer` shares its storage with the other number fields and is free in a
            // container, so it carries the index until here. An empty container gets a pointer
            // too, but its count of 0 keeps it from being followed.
            n.first = nodes.data() + n.integer;
            n.integer = 0;
        }
}

// Reads the text in one pass without stepping back. Any method that returns false ends the whole
// read: the position and the store are then left half done, and read_plain discards them.
class PlainReader {
public:
    PlainReader(std::string_view text, JsonTree::Store& store)
        : p_(text.data()), end_(text.data() + text.size()), store_(store) {
        // An escape takes two bytes of text and gives one, and quotes are not copied, so this
        // buffer never has to reallocate.
        store_.decoded.reserve(text.size());  // never more than the text: views into it stay valid
        // Scene data takes seven to ten bytes a value: room for all of them,
        // growing only for denser text.
        store_.nodes.reserve(text.size() / 6 + 16);
        scratch_.reserve(256);
    }

    bool read() {
        JsonNode root;
        if (!value(root, 0)) return false;
        space();
        // Only white space may follow the root value, so "{} x" is refused.
        if (p_ != end_) return false;
        store_.nodes.push_back(root);
        link_items(store_.nodes);
        return true;
    }

private:
    void space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool literal(const char* word, size_t n) {
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }

    // `depth` is the number of containers already open around this value, 0 for the root; only a
    // bracket raises it.
    bool value(JsonNode& v, int depth) {
        space();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(v, depth + 1);
            case '[': return array(v, depth + 1);
            case '"': v.kind = JsonNode::Kind::String; return string(v.text);
            case 't': v.kind = JsonNode::Kind::Boolean; v.boolean = true; return literal("true", 4);
            case 'f': v.kind = JsonNode::Kind::Boolean; v.boolean = false; return literal("false", 5);
            case 'n': v.kind = JsonNode::Kind::Null; return literal("null", 4);
            default: return number(v);
        }
    }

    // The items read into scratch_ since `mark`, moved to the node array.
    void close(JsonNode& v, size_t mark) {
        // An inner container closes before its parent and cuts scratch_ back to its own mark, so
        // what lies above `mark` is exactly this container's items. For [1,[2,3]] the inner array
        // moves 2 and 3 to nodes 0 and 1, the outer one then moves 1 and the inner array to nodes
        // 2 and 3, and the root becomes node 4.
        size_t n = scratch_.size() - mark;
        if (v.is_object()) n = sort_members(scratch_.data() + mark, n);
        v.integer = int64_t(store_.nodes.size());
        v.count = uint32_t(n);
        store_.nodes.insert(store_.nodes.end(), scratch_.begin() + std::ptrdiff_t(mark),
                            scratch_.begin() + std::ptrdiff_t(mark + n));
        // Cuts back to the mark rather than by n, which also drops the leftovers of duplicate keys
        // that sort_members did not count.
        scratch_.resize(mark);
    }

    bool array(JsonNode& v, int depth) {
        if (depth > kMaxPlainDepth) return false;
        ++p_;
        v.kind = JsonNode::Kind::Array;
        size_t mark = scratch_.size();
        space();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            close(v, mark);
            return true;
        }
        for (;;) {
            JsonNode item;
            if (!value(item, depth)) return false;
            scratch_.push_back(item);
            space();
            if (p_ == end_) return false;
            // After a comma another item must follow: in "[1,]" the bracket reaches number(),
            // which refuses it.
            if (*p_ == ',') { ++p_; continue; }
            if (*p_ != ']') return false;
            ++p_;
            close(v, mark);
            return true;
        }
    }

    bool object(JsonNode& v, int depth) {
        if (depth > kMaxPlainDepth) return false;
        ++p_;
        v.kind = JsonNode::Kind::Object;
        size_t mark = scratch_.size();
        space();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            close(v, mark);
            return true;
        }
        for (;;) {
            space();
            std::string_view key;
            // A key is required here even after a comma, so a trailing comma before the closing
            // brace fails.
            if (p_ == end_ || *p_ != '"' || !string(key)) return false;
            space();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            JsonNode member;
            if (!value(member, depth)) return false;
            member.key = key;
            scratch_.push_back(member);
            space();
            if (p_ == end_) return false;
            if (*p_ == ',') { ++p_; continue; }
            if (*p_ != '}') return false;
            ++p_;
            close(v, mark);
            return true;
        }
    }

    // Printable ASCII and the short escapes; anything else is left to nlohmann.
    bool string(std::string_view& out) {
        const char* start = ++p_;
        while (p_ != end_ && *p_ != '"' && *p_ != '\\') {
            // Bytes from 0x80 up are caught whether char is signed (negative, so below 0x20) or
            // unsigned (above 0x7e).
            if (*p_ < 0x20 || *p_ > 0x7e) return false;
            ++p_;
        }
        if (p_ == end_) return false;
        if (*p_ == '"') {
            out = {start, size_t(p_ - start)};
            ++p_;
            return true;
        }
        // The first backslash ends the in-place reading: the part before it is copied and the rest
        // decoded behind it. The buffer is shared by all such strings, so `at` marks where this
        // one starts.
        std::string& d = store_.decoded;
        size_t at = d.size();
        d.append(start, size_t(p_ - start));
        while (p_ != end_ && *p_ != '"') {
            char c = *p_++;
            if (c < 0x20 || c > 0x7e) return false;
            if (c != '\\') {
                d.push_back(c);
                continue;
            }
            if (p_ == end_) return false;
            switch (*p_++) {
                case '"': d.push_back('"'); break;
                case '\\': d.push_back('\\'); break;
                case '/': d.push_back('/'); break;
                case 'b': d.push_back('\b'); break;
                case 'f': d.push_back('\f'); break;
                case 'n': d.push_back('\n'); break;
                case 'r': d.push_back('\r'); break;
                case 't': d.push_back('\t'); break;
                default: return false;  // \u and anything unknown
            }
        }
        if (p_ == end_) return false;
        ++p_;
        // This string is the last thing in the buffer, so it runs from `at` to the present end;
        // later strings are appended behind it and do not change the view.
        out = std::string_view(d).substr(at);
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // JSON's number syntax, converted as nlohmann converts it (strtoll,
    // strtoull, else strtod on the token).
    bool number(JsonNode& v) {
        const char* start = p_;
        bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !digit(*p_)) return false;
        // A leading zero stands alone: "01" stops after the 0, and the caller then refuses the 1
        // because it is no comma, closing bracket or end of text.
        if (*p_ == '0') ++p_;
        else while (p_ != end_ && digit(*p_)) ++p_;
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (exact(start, p_, whole, v)) return true;
        // The strto functions need a terminating zero, which a string_view does not promise, hence
        // the copy. A token of 64 characters or more is given up on.
        char token[64];
        size_t n = size_t(p_ - start);
        if (n >= sizeof token) return false;
        std::memcpy(token, start, n);
        token[n] = 0;
        char* stop = nullptr;
        if (whole) {
            // errno is only set on failure, so it must be cleared first. A whole number out of
            // 64-bit range, such as 18446744073709551616, leaves it set and falls through to
            // strtod, becoming a Float.
            errno = 0;
            if (negative) {
                long long i = std::strtoll(token, &stop, 10);
                if (errno == 0) {
                    v.kind = JsonNode::Kind::Integer;
                    v.integer = i;
                    return true;
                }
            } else {
                unsigned long long u = std::strtoull(token, &stop, 10);
                if (errno == 0) {
                    v.kind = JsonNode::Kind::Unsigned;
                    v.unsigned_integer = u;
                    return true;
                }
            }
        }
        double d = std::strtod(token, &stop);
        // A number such as 1e999 overflows to infinity and ends the read.
        if (!std::isfinite(d)) return false;
        v.kind = JsonNode::Kind::Float;
        v.real = d;
        return true;
    }

    // The value of a short number without strtod, where the result is
    // exactly what strtod gives: a whole number of up to 18 digits, or up to
    // 15 significant digits times a power of ten up to 22, one rounding (a
    // double holds both operands exactly).
    static bool exact(const char* p, const char* end, bool whole, JsonNode& v) {
        // Expects a token number() has already checked, so the syntax is not tested again. For
        // 1.5e3, m is 15 and scale is -1 + 3 = 2, giving 15 * 100; for 0.05, m is 5 and scale is
        // -2, giving 5 / 100.
        static constexpr double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        bool negative = *p == '-';
        if (negative) ++p;
        uint64_t m = 0;
        int digits = 0, scale = 0;
        for (; p != end && digit(*p); ++p, ++digits) m = m * 10 + uint64_t(*p - '0');
        if (p != end && *p == '.')
            for (++p; p != end && digit(*p); ++p, ++digits, --scale) m = m * 10 + uint64_t(*p - '0');
        // Leading zeros count as digits, which at worst sends a number the slower way. A long
        // token may have wrapped m by now, but it is refused here before m is used.
        if (digits > (whole ? 18 : 15)) return false;
        if (whole) {
            if (negative) {
                v.kind = JsonNode::Kind::Integer;
                v.integer = -int64_t(m);
            } else {
                v.kind = JsonNode::Kind::Unsigned;
                v.unsigned_integer = m;
            }
            return true;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            ++p;
            bool down = *p == '-';
            if (*p == '+' || *p == '-') ++p;
            int e = 0;
            // The limit keeps e from overflowing on a long exponent; such numbers go to strtod.
            for (; p != end && digit(*p); ++p)
                if ((e = e * 10 + (*p - '0')) > 1000) return false;
            scale += down ? -e : e;
        }
        if (scale < -22 || scale > 22) return false;
        double d = double(m);
        // Negative scales divide because 0.01 has no exact double while 100 has; multiplying by an
        // inexact power would round twice.
        d = scale < 0 ? d / kTen[-scale] : d * kTen[scale];
        v.kind = JsonNode::Kind::Float;
        // The sign is applied last so that -0.0 keeps it.
        v.real = negative ? -d : d;
        return true;
    }

    const char* p_;
    const char* end_;
    JsonTree::Store& store_;
    // A stack of the finished items of all containers still open, the innermost on top.
    std::vector<JsonNode> scratch_;
};

// The tree of an nlohmann document, its strings copied.
class Converter {
public:
    explicit Converter(JsonTree::Store& store) : store_(store) {}

    void convert(const nlohmann::json& doc) {
        JsonNode root = node(doc);
        store_.nodes.push_back(root);
        link_items(store_.nodes);
    }

private:
    // Copies the string so that the tree does not depend on the nlohmann document after the
    // conversion.
    std::string_view keep(const std::string& s) { return store_.owned.emplace_back(s); }

    JsonNode node(const nlohmann::json& j) {
        using T = nlohmann::json::value_t;
        JsonNode v;
        switch (j.type()) {
            case T::boolean: v.kind = JsonNode::Kind::Boolean; v.boolean = j.get<bool>(); break;
            case T::number_integer: v.kind = JsonNode::Kind::Integer; v.integer = j.get<int64_t>(); break;
            case T::number_unsigned:
                v.kind = JsonNode::Kind::Unsigned;
                v.unsigned_integer = j.get<uint64_t>();
                break;
            case T::number_float: v.kind = JsonNode::Kind::Float; v.real = j.get<double>(); break;
            case T::string: v.kind = JsonNode::Kind::String; v.text = keep(j.get_ref<const std::string&>()); break;
            case T::array:
            case T::object: {
                v.kind = j.is_array() ? JsonNode::Kind::Array : JsonNode::Kind::Object;
                std::vector<JsonNode> items;
                items.reserve(j.size());
                // nlohmann's default object iterates in bytewise key order without duplicates, so
                // no sort is needed here. The recursive call appends the children's own items to
                // the store first, which is why this level collects its items in a local vector
                // until they can go in side by side.
                for (auto it = j.begin(); it != j.end(); ++it) {
                    items.push_back(node(*it));
                    if (j.is_object()) items.back().key = keep(it.key());
                }
                v.integer = int64_t(store_.nodes.size());
                v.count = uint32_t(items.size());
                store_.nodes.insert(store_.nodes.end(), items.begin(), items.end());
                break;
            }
            default: break;  // null
        }
        return v;
    }

    JsonTree::Store& store_;
};

// Shared by every failed lookup, and static so that the reference operator[] returns stays valid.
const JsonNode kNull{};

}  // namespace

// --- JsonNode -------------------------------------------------------------

const JsonNode* JsonNode::find(std::string_view k) const noexcept {
    if (!is_object()) return end();
    // Up to eight members are scanned in turn; larger objects use a binary search, which is
    // correct only while the members stay sorted by key_before.
    if (count <= 8) {
        for (const JsonNode& m : *this)
            if (m.key_is(k)) return &m;
        return end();
    }
    const JsonNode* it = std::lower_bound(begin(), end(), k, [](const JsonNode& m, std::string_view wanted) {
        return key_before(m.key, wanted);
    });
    return it != end() && it->key_is(k) ? it : end();
}

const JsonNode& JsonNode::operator[](std::string_view k) const noexcept {
    const JsonNode* it = find(k);
    // A null node is no object, so lookups can be chained: node["a"]["b"] gives null when "a" is
    // absent.
    return it != end() ? *it : kNull;
}

double JsonNode::as_double() const noexcept {
    switch (kind) {
        case Kind::Integer: return double(integer);
        // Whole numbers beyond 2^53 may be rounded here. Kinds that are not numbers read as 0.
        case Kind::Unsigned: return double(unsigned_integer);
        case Kind::Float: return real;
        default: return 0;
    }
}

int JsonNode::as_int() const noexcept {
    switch (kind) {
        case Kind::Integer: return int(integer);
        case Kind::Unsigned: return int(unsigned_integer);
        // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        case Kind::Float: return int(real);
        default: return 0;
    }
}

std::string JsonNode::dump() const {
    switch (kind) {
        case Kind::Integer: return nlohmann::json(integer).dump();
        case Kind::Unsigned: return nlohmann::json(unsigned_integer).dump();
        case Kind::Float: return nlohmann::json(real).dump();
        case Kind::Boolean: return boolean ? "true" : "false";
        // Goes through nlohmann to get the quotes and escapes; arrays and objects are not written
        // out but fall to the default below.
        case Kind::String: return nlohmann::json(std::string(text)).dump();
        default: return "null";
    }
}

// --- JsonTree ---------------------------------------------------------------

JsonTree::JsonTree() : store_(std::make_unique<Store>()) {}
// Defined here, like the moves, because unique_ptr needs the complete Store to delete it and the
// header only declares it.
JsonTree::~JsonTree() = default;
JsonTree::JsonTree(JsonTree&&) noexcept = default;
JsonTree& JsonTree::operator=(JsonTree&&) noexcept = default;

std::optional<JsonTree> JsonTree::read_plain(std::string_view text) {
    JsonTree tree;
    if (!PlainReader(text, *tree.store_).read()) return std::nullopt;
    // Moving the tree into the optional hands over the Store's pointer alone, so the links between
    // nodes stay valid.
    return tree;
}

JsonTree JsonTree::from(const nlohmann::json& doc) {
    JsonTree tree;
    Converter(*tree.store_).convert(doc);
    return tree;
}

// Both builders push the root last. A default-constructed or moved-from tree has no root, so this
// must not be called on one.
const JsonNode& JsonTree::root() const { return store_->nodes.back(); }
// Keys must keep their order when nodes are changed through this, or find() will miss members of
// larger objects.
JsonNode& JsonTree::root() { return store_->nodes.back(); }

}  // namespace sc

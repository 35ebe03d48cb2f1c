// The scene data's JSON tree: the plain reader gives the tree nlohmann's
// parser gives, value for value and key for key, and leaves everything else
// to that parser.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/json_tree.hpp"

namespace sc {
namespace {

// Where two trees first differ ("" when they do not).
std::string tree_difference(const JsonNode& a, const JsonNode& b, const std::string& at = "$") {
    if (a.kind != b.kind) return at + ": kind " + std::to_string(int(a.kind)) + " / " + std::to_string(int(b.kind));
    if (a.key != b.key) return at + ": key \"" + std::string(a.key) + "\" / \"" + std::string(b.key) + "\"";
    switch (a.kind) {
        case JsonNode::Kind::Boolean:
            if (a.boolean != b.boolean) return at + ": boolean";
            break;
        case JsonNode::Kind::Integer:
            if (a.integer != b.integer) return at + ": " + a.dump() + " / " + b.dump();
            break;
        case JsonNode::Kind::Unsigned:
            if (a.unsigned_integer != b.unsigned_integer) return at + ": " + a.dump() + " / " + b.dump();
            break;
        case JsonNode::Kind::Float:  // bit for bit: -0 is not 0
            if (std::memcmp(&a.real, &b.real, sizeof a.real) != 0) return at + ": " + a.dump() + " / " + b.dump();
            break;
        case JsonNode::Kind::String:
            if (a.text != b.text) return at + ": \"" + std::string(a.text) + "\" / \"" + std::string(b.text) + "\"";
            break;
        case JsonNode::Kind::Array:
        case JsonNode::Kind::Object:
            if (a.count != b.count) return at + ": " + std::to_string(a.count) + " / " + std::to_string(b.count) + " items";
            for (uint32_t i = 0; i < a.count; ++i)
                if (std::string d = tree_difference(a.first[i], b.first[i], at + "[" + std::to_string(i) + "]"); !d.empty())
                    return d;
            break;
        case JsonNode::Kind::Null: break;
    }
    return {};
}

// The plain reader's tree against nlohmann's.
void expect_plain_tree(const std::string& text) {
    std::optional<JsonTree> plain = JsonTree::read_plain(text);
    ASSERT_TRUE(plain) << "not read plain";
    JsonTree reference = JsonTree::from(nlohmann::json::parse(text));
    EXPECT_EQ(tree_difference(plain->root(), reference.root()), "");
}

TEST(JsonTree, ThePlainReaderGivesNlohmannsTree) {
    const char* texts[] = {
        // members in key order, bytewise; of a key given twice the last
        R"({"b": 1, "a": 2, "B": 3, "ab": 4, "": 5})",
        R"({"x": 1, "y": [1], "x": {"z": true}, "x": "last"})",
        R"({"k9": 9, "k8": 8, "k7": 7, "k6": 6, "k5": 5, "k4": 4, "k3": 3, "k2": 2, "k1": 1, "k0": 0})",
        // number kinds: unsigned without a sign, integer with one, double with a fraction or exponent
        "[0, -0, 7, -7, 0.0, -0.0, 1e5, 1E+5, 2e-3, 1.5, -1.25, 0.1, 0.3, 3.14159265358979]",
        "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
        "[999999999999999999, 9999999999999999999, 123456789012345.6, 1234567890123456.7]",
        "[1e22, 1e23, 1.5e-22, 1e-23, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 1e-400]",
        "[0.30000000000000004, 4.35, 2.675, 9007199254740993, 9007199254740993.0, 1e0001]",
        // strings: the short escapes, spaces and punctuation
        R"(["", "plain", "a\"b\\c\/d", "tab\tnew\nline\r\b\f", "$scene", " { [ , : ] } "])",
        // nesting, empties, literals, whitespace of every kind
        " \t\r\n{\"a\": [[], {}, [[[null]]], true, false, null], \"o\": {\"p\": {\"q\": {}}}} \n",
        "[]", "{}", "null", "3", "\"s\"",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        expect_plain_tree(t);
    }
}

TEST(JsonTree, ThePlainReaderLeavesTheRestToNlohmann) {
    const std::string texts[] = {
        // bad syntax
        "", " ", "{", "[1,]", "[1 2]", "{\"a\" 1}", "{\"a\": 1,}", "{a: 1}", "[01]", "[1.]", "[.5]", "[-]",
        "[1e]", "[+1]", "[tru]", "[nulll]", "{} {}", "[\"open]", "['a']", "[1] // note", "/* c */ []",
        // what it does not read: \u escapes, bytes past ASCII, control bytes, numbers a double cannot hold
        R"(["\u00e9"])", "[\"\xc3\xa9\"]", "\xef\xbb\xbf{}", "[\"a\tb\"]", "[\"\\x\"]", "[1e400]", "[-1e99999]",
        // nesting past the plain reader's depth
        std::string(70, '[') + std::string(70, ']'),
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(JsonTree::read_plain(t));
    }
    // One it leaves but nlohmann reads: the same tree either way.
    JsonTree tree = JsonTree::from(nlohmann::json::parse(R"({"t": "caf\u00e9", "n": [1, -2, 0.5]})"));
    EXPECT_EQ(tree.root()["t"].text, "caf\xc3\xa9");
    EXPECT_EQ(tree.root()["n"].first[1].integer, -2);
}

// Every shipped scene file is read plain, into nlohmann's tree.
TEST(JsonTree, EveryShippedSceneFileIsReadPlainIntoTheSameTree) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(SC_TEST_DIR) / ".." / "data" / "scenes")) {
        if (e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        expect_plain_tree(ss.str());
        ++files;
    }
    EXPECT_GT(files, 10);
}

TEST(JsonTree, LooksUpMembersAndNumbersAsNlohmannDoes) {
    std::optional<JsonTree> t = JsonTree::read_plain(
        R"({"m": {"a": 1, "c": 2, "b": 3, "d": 4, "e": 5, "f": 6, "g": 7, "h": 8, "i": 9}, "s": {"x": 1}})");
    ASSERT_TRUE(t);
    for (const char* parent : {"m", "s"}) {  // looked for in turn, and by halving
        const JsonNode& m = t->root()[parent];
        EXPECT_TRUE(m.contains(std::string(parent) == "m" ? "i" : "x"));
        EXPECT_FALSE(m.contains("zz"));
        EXPECT_FALSE(m.contains(""));
    }
    EXPECT_EQ(t->root()["m"]["c"].as_int(), 2);
    EXPECT_TRUE(t->root()["nothing"].is_null());
    EXPECT_FALSE(t->root()["m"]["a"].contains("a"));  // a scalar has no members
    JsonTree numbers = *JsonTree::read_plain("[1e39, -1e39, 2147483648, 1.5, -3]");
    const JsonNode* n = numbers.root().first;
    EXPECT_EQ(n[0].dump(), nlohmann::json(1e39).dump());
    EXPECT_EQ(n[1].dump(), "-1e+39");
    EXPECT_EQ(n[2].dump(), "2147483648");
    EXPECT_EQ(n[3].as_float(), 1.5f);
    EXPECT_EQ(n[4].as_int(), -3);
}

}  // namespace
}  // namespace sc

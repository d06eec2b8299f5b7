/*
 * Checks a JSON parser by comparing it with nlohmann::json, then tests the parts that comparison
 * leaves out. A table of texts goes through both parsers; LibraryComplaint supplies the expected
 * verdict and message, and ToLibrary converts an accepted tree so that the two can be compared by
 * value. The later tests build their own documents to check key order, lookups, moves and extreme
 * depth. The last one passes a parsed root to JsonReader, whose complaints collect in a vector
 * owned by the test.
 */
#include "content/json_document.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/json_reader.h"

using namespace content;

namespace {

// The document as the general library would hold it, to compare the two readings.
nlohmann::json ToLibrary(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null:
            return nullptr;
        case JsonValue::Type::Bool:
            return v.boolean();
        case JsonValue::Type::Integer:
            return v.integer();
        case JsonValue::Type::Unsigned:
        // Unsigned values are compared as floating point: nlohmann converts the integer side of a
        // mixed comparison, so 18446744073709551615 has to agree only after that rounding.
        case JsonValue::Type::Float:
            return v.number();
        case JsonValue::Type::String:
            return std::string(v.string());
        case JsonValue::Type::Array: {
            // Starts as an explicit array because a default nlohmann value is null, and an empty
            // [] would then compare as null.
            nlohmann::json out = nlohmann::json::array();
            // Recurses once per level, so this helper suits only shallow texts; the deep nesting
            // test walks its tree with a loop instead.
            for (const JsonValue& e : v) out.push_back(ToLibrary(e));
            return out;
        }
        case JsonValue::Type::Object: {
            nlohmann::json out = nlohmann::json::object();
            for (const JsonValue& e : v) out[std::string(e.key())] = ToLibrary(e);
            return out;
        }
    }
    return nullptr;
}

// Returns an empty string when the library accepts the text, otherwise its message without the
// bracketed exception id: "[json.exception.parse_error.101] parse error..." becomes "parse
// error...".
std::string LibraryComplaint(const std::string& text) {
    try {
        nlohmann::json accepted = nlohmann::json::parse(text);
        (void)accepted;
        return "";
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        return what.substr(what.find("] ") + 2);
    }
}

// Every text is read as the general library reads it: the same verdict, the
// same values, the same message when refused.
TEST(JsonDocumentTest, AgreesWithTheGeneralLibrary) {
    // The elements are std::string so that a NUL can be part of a text: the explicit length 3
    // keeps the last byte of "12\0", where conversion from a plain literal would stop at "12".
    const std::vector<std::string> texts = {
        // accepted
        "{}", "[]", " \n\t{\"a\" : [ 1 , 2 ] }\r\n", "\xEF\xBB\xBF{\"bom\": true}",
        R"({"b": 1, "a": 2, "b": 3})", R"([true, false, null, "", {}, [[]]])",
        R"([-0, 0.5, 1e2, 1E-2, -12, 2.2250738585072014e-308, 4.9e-324, 1e-310])",
        R"([9223372036854775807, 9223372036854775808, 18446744073709551615])",
        R"([18446744073709551616, -9223372036854775808, -9223372036854775809])",
        R"([1e-400, -1e-400, 0e999999999999, 123456789e-999999999999, 0.00000e-99999])",
        R"([1.7976931348623157e308, 0.000001e314])",
        R"(["a\/b\\c\"d\b\f\n\r\t", "\u00e9\u0000x", "\ud83d\ude00", "\uFFFF"])",
        "[\"caf\xC3\xA9\", \"\xE2\x82\xAC\", \"\xF0\x9F\x98\x80\", \"\xF4\x8F\xBF\xBF\"]", "42",
        "\"alone\"", "null",
        // refused
        "", " ", "{", "[", "[1,]", R"({"a": 1,})", "01", "-", "1.", ".5", "1e", "1e+", "+1",
        "[1 2]", R"({"a" 1})", "{1: 2}", "tru", "nul", "falsy", R"("abc)", "\"a\x01b\"", R"("\x")",
        R"("\u12")", R"("\u12G4")", R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")",
        R"("\ud800x")", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xFF\"",
        "\"\xE2\x82\"", "\"\xC3\"", R"({"a": 1} x)", "[1]]", "NaN", "// comment\n{}", "[1,\n2,\n@]",
        // The general library ends the text at a NUL byte outside a string.
        std::string("{\"a\": 1}\0 junk", 14), std::string("12\0", 3), std::string("\0{}", 3),
        std::string("\"a\0\"", 4), std::string("[1,\0]", 5), "\xEF\xBB{}", "[1e400]", "-1e400",
        "[1.8e308]", "[123456789e999999999999]"};
    for (const std::string& text : texts) {
        std::string complaint;
        std::optional<JsonDocument> doc = JsonDocument::Parse(text, &complaint);
        const std::string expected = LibraryComplaint(text);
        if (expected.empty()) {
            // Stops the whole test on a wrong refusal, since root() below needs a document.
            ASSERT_TRUE(doc) << text << ": " << complaint;
            EXPECT_EQ(ToLibrary(doc->root()), nlohmann::json::parse(text)) << text;
        } else {
            EXPECT_FALSE(doc) << text;
            EXPECT_EQ(complaint, expected) << text;
        }
    }
}

TEST(JsonDocumentTest, ObjectsHoldTheirKeysInOrderAndTheLastOfARepeat) {
    std::optional<JsonDocument> doc =
        JsonDocument::Parse(R"({"b": 1, "a": {"y": 2, "x": 3}, "b": 4})");
    ASSERT_TRUE(doc);
    const JsonValue& root = doc->root();
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root[0].key(), "a");
    EXPECT_EQ(root[1].key(), "b");
    EXPECT_EQ(root.find("b")->integer(), 4);
    EXPECT_EQ(root.find("a")->find("x")->integer(), 3);
    EXPECT_EQ(root.find("c"), nullptr);
    EXPECT_EQ(root.find("a")->find("x")->find("x"), nullptr);  // not an object
}

// A text short enough to sit inside a string object: its views must not
// point into storage that moves with the document.
TEST(JsonDocumentTest, StringsSurviveMovingTheDocument) {
    // In this raw literal \n is a JSON escape of two characters, so the value of "e" differs from
    // its source bytes, while "v" appears there verbatim.
    std::optional<JsonDocument> first = JsonDocument::Parse(R"({"k":"v","e":"a\nb"})");
    ASSERT_TRUE(first);
    std::vector<JsonDocument> held;
    held.push_back(std::move(*first));
    // Destroys the moved-from document, so a view still pointing into it would dangle.
    first.reset();
    held.emplace_back(std::move(held.front()));
    const JsonValue& root = held.back().root();
    EXPECT_EQ(root.find("k")->string(), "v");
    EXPECT_EQ(root.find("e")->string(), "a\nb");
}

// The walk keeps no call per level, so a hostile depth is only a long text.
TEST(JsonDocumentTest, DeepNestingNeitherOverflowsNorIsLost) {
    const std::size_t depth = 200000;
    std::string text = std::string(depth, '[') + "7" + std::string(depth, ']');
    std::optional<JsonDocument> doc = JsonDocument::Parse(text);
    ASSERT_TRUE(doc);
    const JsonValue* v = &doc->root();
    for (std::size_t i = 0; i < depth; ++i) {
        // Both conditions must hold before the next line may take element 0.
        ASSERT_TRUE(v->is_array() && v->size() == 1);
        v = &(*v)[0];
    }
    EXPECT_EQ(v->integer(), 7);
    // Leaves 199999 closing brackets for 200000 opening ones, so the text must be refused.
    text.pop_back();
    EXPECT_FALSE(JsonDocument::Parse(text));
}

// Past 64 members the reader keeps the known ones apart from the first 64.
TEST(JsonDocumentTest, UnknownKeysOfALargeObjectAreEachNamedInKeyOrder) {
    std::string text = "{";
    // Three-digit names, k100 to k169, make text order and numeric order the same.
    for (int i = 0; i < 70; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(100 + i) + "\": 1";
    text += ", \"k166\": 2}";  // a repeat is one key
    std::optional<JsonDocument> doc = JsonDocument::Parse(text);
    ASSERT_TRUE(doc);
    std::vector<std::string> errors;
    JsonReader r(doc->root(), "T.json", "big", errors);
    ASSERT_TRUE(r.ExpectObject());
    int value = 0;
    // Skips one key on each side of the 64-member boundary: index 5 (k105) and index 66 (k166).
    for (int i = 0; i < 70; ++i)
        if (i != 5 && i != 66) r.Read("k" + std::to_string(100 + i), value);
    // Has to follow the reads, because the keys read so far are what count as known.
    r.RejectUnknownKeys();
    EXPECT_EQ(errors, (std::vector<std::string>{"T.json: big.k105 is not a known field here",
                                                "T.json: big.k166 is not a known field here"}));
    // The only 2 in the text belongs to k166, which is not read, so the last value stored is 1.
    EXPECT_EQ(value, 1);
}

}  // namespace

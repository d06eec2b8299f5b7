#pragma once
// A read-only JSON document for the content files. The general JSON library
// builds a tree of maps and strings, one allocation per key, value and
// container; these files are read at the first race of every run, so here a
// whole document is one text buffer and one array of values: strings without
// escapes point into the text, and each container's members sit side by side.
//
// It accepts exactly what the general library accepts (strict JSON, a UTF-8
// byte-order mark skipped, strings checked as UTF-8), and reads values the
// same way: an object's keys are in byte order, a repeated key keeps its last
// value, a whole number that fits 64 bits is a whole number and anything
// else is a double. When a text is refused, the general library parses it
// once more to say why in its own words, so the messages stay as they were.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class JsonValue {
  public:
    enum class Type : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Type type() const { return type_; }
    bool is_null() const { return type_ == Type::Null; }
    bool is_boolean() const { return type_ == Type::Bool; }
    bool is_string() const { return type_ == Type::String; }
    bool is_array() const { return type_ == Type::Array; }
    bool is_object() const { return type_ == Type::Object; }
    bool is_number() const {
        return type_ == Type::Integer || type_ == Type::Unsigned || type_ == Type::Float;
    }
    // Integer: fits a signed 64-bit number; Unsigned: above that, up to 2^64 - 1.
    bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }

    bool boolean() const { return boolean_; }
    // Integer only; an Unsigned value does not fit and is refused by the readers.
    std::int64_t integer() const { return integer_; }
    // Any number as a double.
    double number() const;
    std::string_view string() const { return text_; }

    // Arrays and objects: the number of entries (an object's keys counted once).
    std::size_t size() const { return count_; }
    // The i-th entry of an array or object (objects in key order).
    const JsonValue& operator[](std::size_t i) const { return children_[i]; }
    const JsonValue* begin() const { return children_; }
    const JsonValue* end() const { return children_ + count_; }
    // Within an object: this entry's key.
    std::string_view key() const { return key_; }
    // The value at `key` of an object, null when absent or not an object.
    const JsonValue* find(std::string_view key) const;

  private:
    friend class JsonDocument;
    friend class JsonParser;

    std::string_view key_;
    std::string_view text_;
    union {
        double float_ = 0.0;
        std::int64_t integer_;
        std::uint64_t unsigned_;
    };
    bool boolean_ = false;
    const JsonValue* children_ = nullptr;
    std::uint32_t first_ = 0;  // while parsing: index of the first child
    std::uint32_t count_ = 0;
    Type type_ = Type::Null;
};

class JsonDocument {
  public:
    // The document, or null with `error` set to the general library's
    // message, without its bracketed error id: "parse error at line 1,
    // column 6: syntax error while parsing ...".
    static std::optional<JsonDocument> Parse(std::string text, std::string* error = nullptr);

    JsonDocument(JsonDocument&&) noexcept = default;
    JsonDocument& operator=(JsonDocument&&) noexcept = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    const JsonValue& root() const { return values_.back(); }

  private:
    JsonDocument() = default;
    friend class JsonParser;

    // Heap buffers: the views into them survive a move of the document.
    std::unique_ptr<char[]> text_;
    std::unique_ptr<char[]> unescaped_;  // strings that held escapes
    std::vector<JsonValue> values_;      // the root last
};

}  // namespace content

/*
 * Copies the members of a JSON object into typed fields and gathers every problem as a line of
 * text instead of stopping at the first. ExpectObject has to come first, as lookups find nothing
 * until it has succeeded. Each read goes through Find, which marks the member as known, and
 * RejectUnknownKeys reports the unmarked ones, so it belongs after the last read. Nested readers
 * share the error list and the file name of their parent, and work out their place by walking up
 * the parents when a message needs it.
 */
#include "content/json_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "content/hex_color.h"
#include "engine/resources/text_file.h"

namespace content {

// file_ keeps its default here and points at this reader's own copy of the name.
JsonReader::JsonReader(const JsonValue& value, std::string file, std::string path,
                       std::vector<std::string>& errors)
    : value_(value), ownFile_(std::move(file)), path_(std::move(path)), errors_(errors) {}

// A child borrows the file name and the parent itself, so the parent must outlive it. path_ stays
// empty and is not consulted.
JsonReader::JsonReader(const JsonValue& value, const JsonReader& parent, Place place)
    : value_(value),
      file_(parent.file_),
      parent_(&parent),
      place_(place),
      errors_(parent.errors_) {}

bool JsonReader::ExpectObject() {
    isObject_ = value_.is_object();
    if (!isObject_) {
        std::string path = Path();
        ElementError(path.empty() ? "the document" : path, "must be a JSON object");
    } else if (value_.size() > 64) {
        // The first 64 members are tracked in one integer; only a larger object needs this vector.
        // Find indexes it without a check, so it must be sized here.
        knownRest_.assign(value_.size() - 64, false);
    }
    return isObject_;
}

std::string JsonReader::Path() const {
    // Calls itself up the chain through Where. For the reader of "vehicle" inside cars[12], the
    // parent gives "cars[12]" and this one "cars[12].vehicle".
    return parent_ ? parent_->Where(place_) : path_;
}

std::string JsonReader::Where(std::string_view key) const {
    std::string path = Path();
    // An empty key means the object itself, and an empty path the document; either way no stray
    // dot is written.
    if (key.empty()) return path;
    if (path.empty()) return std::string(key);
    return path + "." + std::string(key);
}

std::string JsonReader::Where(Place place) const {
    std::string where = Where(place.key);
    if (place.index != kNoIndex) where += "[" + std::to_string(place.index) + "]";
    return where;
}

void JsonReader::Error(std::string_view key, std::string_view problem) {
    ElementError(Where(key), problem);
}

void JsonReader::ElementError(std::string_view where, std::string_view problem) {
    errors_.push_back(*file_ + ": " + std::string(where) + " " + std::string(problem));
}

const JsonValue* JsonReader::Find(std::string_view key) {
    if (!isObject_) return nullptr;
    const JsonValue* member = value_.find(key);
    if (member) {
        // find returns a pointer into the members, so its distance from begin() is the member's
        // index. Marking happens before any type check, so a field of the wrong type is not
        // reported a second time as unknown.
        auto index = static_cast<std::size_t>(member - value_.begin());
        if (index < 64)
            knownFirst64_ |= std::uint64_t{1} << index;
        else
            knownRest_[index - 64] = true;
    }
    return member;
}

// On failure `out` keeps what it held, and the callers count on that for their defaults.
bool JsonReader::ReadFloat(const JsonValue& v, Place where, float& out) {
    if (!v.is_number()) {
        ElementError(where, "must be a number");
        return false;
    }
    double d = v.number();
    // Checked while still a double, because 1e39 is a valid double but too large for a float.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
        ElementError(where, "is out of range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonReader::ReadVector3(const JsonValue& v, Place where, engine::Vector3& out) {
    // The length and all three entries are checked before anything is written, so `out` is never
    // half changed and a bad triple gives one message.
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](const JsonValue& e) { return e.is_number(); })) {
        ElementError(where, "must be an [x, y, z] array of three numbers");
        return false;
    }
    out = {static_cast<float>(v[0].number()), static_cast<float>(v[1].number()),
           static_cast<float>(v[2].number())};
    return true;
}

void JsonReader::Read(std::string_view key, float& out) {
    if (const JsonValue* v = Find(key)) ReadFloat(*v, Place{key}, out);
}

void JsonReader::Read(std::string_view key, int& out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    // 5.0 is refused as well, since the parser makes a Float of anything with a fraction or an
    // exponent.
    if (!v->is_number_integer()) {
        Error(key, "must be a whole number");
        return;
    }
    // Above 2^63 - 1 a whole number is Unsigned, and past int's range anyway.
    long long n = v->type() == JsonValue::Type::Integer ? v->integer() : -1;
    // The type is tested first, so the -1 that stands for an Unsigned value is never taken for the
    // number. 3000000000 is an Integer but fails against int's upper limit.
    if (v->type() != JsonValue::Type::Integer || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max()) {
        Error(key, "is out of range");
        return;
    }
    out = static_cast<int>(n);
}

void JsonReader::Read(std::string_view key, bool& out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) {
        Error(key, "must be true or false");
        return;
    }
    out = v->boolean();
}

void JsonReader::Read(std::string_view key, std::string& out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    if (!v->is_string()) {
        Error(key, "must be a string");
        return;
    }
    // A copy, since the view points into the document's buffers and the field may outlive them.
    out = std::string(v->string());
}

void JsonReader::Read(std::string_view key, engine::Vector3& out) {
    if (const JsonValue* v = Find(key)) ReadVector3(*v, Place{key}, out);
}

void JsonReader::Read(std::string_view key, engine::Color& out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    // A value that is no string and a string of the wrong form end in the same message.
    std::optional<engine::Color> c = v->is_string() ? ParseHexColor(v->string()) : std::nullopt;
    if (!c) {
        Error(key, "must be a colour written \"#RRGGBB\"");
        return;
    }
    out = *c;
}

void JsonReader::Read(std::string_view key, std::vector<std::string>& out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "must be an array of strings");
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < v->size(); ++i) {
        const JsonValue& e = (*v)[i];
        if (!e.is_string()) {
            ElementError(Place{key, i}, "must be a string");
            // A bad entry still takes up a place, so later entries keep the index they have in the
            // file.
            out.emplace_back();
            continue;
        }
        out.emplace_back(e.string());
    }
}

void JsonReader::Read(std::string_view key, std::vector<float>& out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "must be an array of numbers");
        return;
    }
    // The old contents go once the value is known to be an array. An entry that ReadFloat refuses
    // stays at 0.
    out.assign(v->size(), 0.0f);
    for (std::size_t i = 0; i < v->size(); ++i) ReadFloat((*v)[i], Place{key, i}, out[i]);
}

void JsonReader::Read(std::string_view key, std::vector<int>& out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "must be an array of whole numbers");
        return;
    }
    out.assign(v->size(), 0);
    for (std::size_t i = 0; i < v->size(); ++i) {
        const JsonValue& e = (*v)[i];
        // integer() is valid for Integer alone, so the type test has to come before the range
        // tests. Unlike the single int, an entry out of range gets the same message as one of the
        // wrong type.
        if (e.type() != JsonValue::Type::Integer || e.integer() < std::numeric_limits<int>::min() ||
            e.integer() > std::numeric_limits<int>::max()) {
            ElementError(Place{key, i}, "must be a whole number");
            continue;
        }
        out[i] = static_cast<int>(e.integer());
    }
}

void JsonReader::Read(std::string_view key, std::vector<engine::Color>& out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "must be an array of \"#RRGGBB\" colours");
        return;
    }
    // Black fills the place of entries that cannot be read.
    out.assign(v->size(), engine::Color::black());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const JsonValue& e = (*v)[i];
        std::optional<engine::Color> c = e.is_string() ? ParseHexColor(e.string()) : std::nullopt;
        if (!c) {
            ElementError(Place{key, i}, "must be a colour written \"#RRGGBB\"");
            continue;
        }
        out[i] = *c;
    }
}

void JsonReader::RejectUnknownKeys() {
    // A value that is no object was already reported by ExpectObject.
    if (!isObject_) return;
    for (std::size_t i = 0; i < value_.size(); ++i) {
        // Uses the same member indexes as Find: member 70 is bit 6 of knownRest_. Shifting a
        // 64-bit number by 64 or more is undefined, hence the split.
        const bool known =
            i < 64 ? (knownFirst64_ >> i & 1) != 0 : static_cast<bool>(knownRest_[i - 64]);
        if (!known) Error(value_[i].key(), "is not a known field here");
    }
}

}  // namespace content

namespace content {

std::optional<JsonDocument> ParseJsonFile(const std::string& path, const std::string& label,
                                          std::vector<std::string>& errors) {
    std::string why;
    std::optional<std::string> text = engine::ReadTextFile(path, &why);
    if (!text) {
        errors.push_back(label + ": cannot be read (" + path + ": " + why + ")");
        return std::nullopt;
    }
    std::string complaint;
    // The text is moved in, as it is not needed afterwards. The caller must keep the returned
    // document alive while readers refer to its values.
    std::optional<JsonDocument> doc = JsonDocument::Parse(std::move(*text), &complaint);
    if (!doc) errors.push_back(label + " is not valid JSON: " + complaint);
    return doc;
}

}  // namespace content

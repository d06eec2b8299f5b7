#pragma once
// Reads one JSON object into a plain record. Every field is optional (the
// record's default stands when it is absent); a present field of the wrong
// type, and a key the record does not know, is one error line naming the
// file and the field: "Prefabs/PlayerCars.json: cars[12].vehicle.vehicleMass
// must be a number". Unknown keys are errors because a misspelt field would
// otherwise fall back to its default without a word.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/json_document.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace content {

class JsonReader {
  public:
    // `value` must outlive the reader; `path` is the value's place in its file
    // ("" for the document itself); errors are appended to `errors`.
    JsonReader(const JsonValue& value, std::string file, std::string path,
               std::vector<std::string>& errors);
    // A child reader names its parent's file and builds its place only for a message.
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    // False (with an error) when the value is not a JSON object; reads then do nothing.
    bool ExpectObject();

    void Read(std::string_view key, float& out);
    void Read(std::string_view key, int& out);
    void Read(std::string_view key, bool& out);
    void Read(std::string_view key, std::string& out);
    void Read(std::string_view key, engine::Vector3& out);  // [x, y, z]
    void Read(std::string_view key, engine::Color& out);    // "#RRGGBB"
    void Read(std::string_view key, std::vector<std::string>& out);
    void Read(std::string_view key, std::vector<float>& out);
    void Read(std::string_view key, std::vector<int>& out);
    void Read(std::string_view key, std::vector<engine::Color>& out);
    // Fixed-length arrays must have exactly N entries.
    template <std::size_t N>
    void Read(std::string_view key, std::array<float, N>& out);
    template <std::size_t N>
    void Read(std::string_view key, std::array<engine::Vector3, N>& out);

    // A nested object, read by fn(JsonReader&) when the key is present.
    template <class F>
    void Object(std::string_view key, F&& fn);
    // An array of objects: `out` is replaced by one element per entry, each
    // default-constructed and then read by fn(JsonReader&, T&).
    template <class T, class F>
    void Objects(std::string_view key, std::vector<T>& out, F&& fn);

    // One error per key of this object that no Read, Object or Objects named.
    void RejectUnknownKeys();

    // Appends "<file>: <path>.<key> <problem>" (the key may be empty).
    void Error(std::string_view key, std::string_view problem);
    // "<path>.<key>" as messages show it.
    std::string Where(std::string_view key) const;
    const std::string& file() const { return *file_; }
    std::vector<std::string>& errors() { return errors_; }

  private:
    // A field or one entry of an array field: "key" or "key[index]".
    struct Place {
        std::string_view key;
        std::size_t index = kNoIndex;
    };
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    JsonReader(const JsonValue& value, const JsonReader& parent, Place place);
    // This reader's own place in its file ("" for the document itself).
    std::string Path() const;
    std::string Where(Place place) const;
    // The value at `key`, marking the key as known; null when absent.
    const JsonValue* Find(std::string_view key);
    bool ReadFloat(const JsonValue& v, Place place, float& out);
    bool ReadVector3(const JsonValue& v, Place place, engine::Vector3& out);
    void ElementError(std::string_view where, std::string_view problem);
    void ElementError(Place place, std::string_view problem) {
        ElementError(Where(place), problem);
    }

    const JsonValue& value_;
    std::string ownFile_;
    const std::string* file_ = &ownFile_;
    std::string path_;  // a document reader's place; a child's is built from its parent's
    const JsonReader* parent_ = nullptr;
    Place place_;
    std::vector<std::string>& errors_;
    // The members some Read, Object or Objects named, by their index in the object.
    std::uint64_t knownFirst64_ = 0;
    std::vector<bool> knownRest_;
    bool isObject_ = false;
};

template <std::size_t N>
void JsonReader::Read(std::string_view key, std::array<float, N>& out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    if (!v->is_array() || v->size() != N) {
        Error(key, "must be an array of " + std::to_string(N) + " numbers");
        return;
    }
    for (std::size_t i = 0; i < N; ++i) ReadFloat((*v)[i], Place{key, i}, out[i]);
}

template <std::size_t N>
void JsonReader::Read(std::string_view key, std::array<engine::Vector3, N>& out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    if (!v->is_array() || v->size() != N) {
        Error(key, "must be an array of " + std::to_string(N) + " [x, y, z] points");
        return;
    }
    for (std::size_t i = 0; i < N; ++i) ReadVector3((*v)[i], Place{key, i}, out[i]);
}

template <class F>
void JsonReader::Object(std::string_view key, F&& fn) {
    const JsonValue* v = Find(key);
    if (!v) return;
    JsonReader child(*v, *this, Place{key});
    if (!child.ExpectObject()) return;
    fn(child);
    child.RejectUnknownKeys();
}

template <class T, class F>
void JsonReader::Objects(std::string_view key, std::vector<T>& out, F&& fn) {
    const JsonValue* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "must be an array");
        return;
    }
    out.clear();
    out.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        JsonReader child((*v)[i], *this, Place{key, i});
        T& element = out.emplace_back();
        if (!child.ExpectObject()) continue;
        fn(child, element);
        child.RejectUnknownKeys();
    }
}

}  // namespace content

namespace content {

// Parses the JSON file at `path`; on failure appends one error naming
// `label` (the file as messages show it) and the parser's complaint.
std::optional<JsonDocument> ParseJsonFile(const std::string& path, const std::string& label,
                                          std::vector<std::string>& errors);

}  // namespace content

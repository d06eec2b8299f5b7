#pragma once
// Reads one JSON object into a plain record. Every field is optional (the
// record's default stands when it is absent); a present field of the wrong
// type, and a key the record does not know, is one error line naming the
// file and the field: "Prefabs/PlayerCars.json: cars[12].vehicle.vehicleMass
// must be a number". Unknown keys are errors because a misspelt field would
// otherwise fall back to its default without a word.
#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace content {

using Json = nlohmann::json;

class JsonReader {
  public:
    // `value` must outlive the reader; `path` is the value's place in its file
    // ("" for the document itself); errors are appended to `errors`.
    JsonReader(const Json& value, std::string file, std::string path,
               std::vector<std::string>& errors);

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
    const std::string& file() const { return file_; }
    std::vector<std::string>& errors() { return errors_; }

  private:
    // The value at `key`, marking the key as known; null when absent.
    const Json* Find(std::string_view key);
    bool ReadFloat(const Json& v, std::string_view where, float& out);
    bool ReadVector3(const Json& v, std::string_view where, engine::Vector3& out);
    void ElementError(std::string_view where, std::string_view problem);

    const Json& value_;
    std::string file_;
    std::string path_;
    std::vector<std::string>& errors_;
    std::vector<std::string> known_;
    bool isObject_ = false;
};

template <std::size_t N>
void JsonReader::Read(std::string_view key, std::array<float, N>& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array() || v->size() != N) {
        Error(key, "must be an array of " + std::to_string(N) + " numbers");
        return;
    }
    for (std::size_t i = 0; i < N; ++i)
        ReadFloat((*v)[i], Where(key) + "[" + std::to_string(i) + "]", out[i]);
}

template <std::size_t N>
void JsonReader::Read(std::string_view key, std::array<engine::Vector3, N>& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array() || v->size() != N) {
        Error(key, "must be an array of " + std::to_string(N) + " [x, y, z] points");
        return;
    }
    for (std::size_t i = 0; i < N; ++i)
        ReadVector3((*v)[i], Where(key) + "[" + std::to_string(i) + "]", out[i]);
}

template <class F>
void JsonReader::Object(std::string_view key, F&& fn) {
    const Json* v = Find(key);
    if (!v) return;
    JsonReader child(*v, file_, Where(key), errors_);
    if (!child.ExpectObject()) return;
    fn(child);
    child.RejectUnknownKeys();
}

template <class T, class F>
void JsonReader::Objects(std::string_view key, std::vector<T>& out, F&& fn) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "must be an array");
        return;
    }
    out.clear();
    out.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        JsonReader child((*v)[i], file_, Where(key) + "[" + std::to_string(i) + "]", errors_);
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
std::optional<Json> ParseJsonFile(const std::string& path, const std::string& label,
                                  std::vector<std::string>& errors);

}  // namespace content

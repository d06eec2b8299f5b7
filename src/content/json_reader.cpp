#include "content/json_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "content/hex_color.h"
#include "engine/resources/text_file.h"

namespace content {

JsonReader::JsonReader(const Json& value, std::string file, std::string path,
                       std::vector<std::string>& errors)
    : value_(value), file_(std::move(file)), path_(std::move(path)), errors_(errors) {}

bool JsonReader::ExpectObject() {
    isObject_ = value_.is_object();
    if (!isObject_) ElementError(path_.empty() ? "the document" : path_, "must be a JSON object");
    return isObject_;
}

std::string JsonReader::Where(std::string_view key) const {
    if (key.empty()) return path_;
    if (path_.empty()) return std::string(key);
    return path_ + "." + std::string(key);
}

void JsonReader::Error(std::string_view key, std::string_view problem) {
    ElementError(Where(key), problem);
}

void JsonReader::ElementError(std::string_view where, std::string_view problem) {
    errors_.push_back(file_ + ": " + std::string(where) + " " + std::string(problem));
}

const Json* JsonReader::Find(std::string_view key) {
    known_.emplace_back(key);
    if (!isObject_) return nullptr;
    auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
}

bool JsonReader::ReadFloat(const Json& v, std::string_view where, float& out) {
    if (!v.is_number()) {
        ElementError(where, "must be a number");
        return false;
    }
    double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
        ElementError(where, "is out of range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonReader::ReadVector3(const Json& v, std::string_view where, engine::Vector3& out) {
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); })) {
        ElementError(where, "must be an [x, y, z] array of three numbers");
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

void JsonReader::Read(std::string_view key, float& out) {
    if (const Json* v = Find(key)) ReadFloat(*v, Where(key), out);
}

void JsonReader::Read(std::string_view key, int& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_number_integer()) {
        Error(key, "must be a whole number");
        return;
    }
    long long n = v->get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        Error(key, "is out of range");
        return;
    }
    out = static_cast<int>(n);
}

void JsonReader::Read(std::string_view key, bool& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) {
        Error(key, "must be true or false");
        return;
    }
    out = v->get<bool>();
}

void JsonReader::Read(std::string_view key, std::string& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) {
        Error(key, "must be a string");
        return;
    }
    out = v->get<std::string>();
}

void JsonReader::Read(std::string_view key, engine::Vector3& out) {
    if (const Json* v = Find(key)) ReadVector3(*v, Where(key), out);
}

void JsonReader::Read(std::string_view key, engine::Color& out) {
    const Json* v = Find(key);
    if (!v) return;
    std::optional<engine::Color> c =
        v->is_string() ? ParseHexColor(v->get<std::string>()) : std::nullopt;
    if (!c) {
        Error(key, "must be a colour written \"#RRGGBB\"");
        return;
    }
    out = *c;
}

void JsonReader::Read(std::string_view key, std::vector<std::string>& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "must be an array of strings");
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < v->size(); ++i) {
        const Json& e = (*v)[i];
        if (!e.is_string()) {
            ElementError(Where(key) + "[" + std::to_string(i) + "]", "must be a string");
            out.emplace_back();
            continue;
        }
        out.push_back(e.get<std::string>());
    }
}

void JsonReader::Read(std::string_view key, std::vector<float>& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "must be an array of numbers");
        return;
    }
    out.assign(v->size(), 0.0f);
    for (std::size_t i = 0; i < v->size(); ++i)
        ReadFloat((*v)[i], Where(key) + "[" + std::to_string(i) + "]", out[i]);
}

void JsonReader::Read(std::string_view key, std::vector<int>& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "must be an array of whole numbers");
        return;
    }
    out.assign(v->size(), 0);
    for (std::size_t i = 0; i < v->size(); ++i) {
        const Json& e = (*v)[i];
        if (!e.is_number_integer() || e.get<long long>() < std::numeric_limits<int>::min() ||
            e.get<long long>() > std::numeric_limits<int>::max()) {
            ElementError(Where(key) + "[" + std::to_string(i) + "]", "must be a whole number");
            continue;
        }
        out[i] = e.get<int>();
    }
}

void JsonReader::Read(std::string_view key, std::vector<engine::Color>& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "must be an array of \"#RRGGBB\" colours");
        return;
    }
    out.assign(v->size(), engine::Color::black());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const Json& e = (*v)[i];
        std::optional<engine::Color> c =
            e.is_string() ? ParseHexColor(e.get<std::string>()) : std::nullopt;
        if (!c) {
            ElementError(Where(key) + "[" + std::to_string(i) + "]",
                         "must be a colour written \"#RRGGBB\"");
            continue;
        }
        out[i] = *c;
    }
}

void JsonReader::RejectUnknownKeys() {
    if (!isObject_) return;
    for (auto it = value_.begin(); it != value_.end(); ++it)
        if (std::find(known_.begin(), known_.end(), it.key()) == known_.end())
            Error(it.key(), "is not a known field here");
}

}  // namespace content

namespace content {

std::optional<Json> ParseJsonFile(const std::string& path, const std::string& label,
                                  std::vector<std::string>& errors) {
    std::string why;
    std::optional<std::string> text = engine::ReadTextFile(path, &why);
    if (!text) {
        errors.push_back(label + ": cannot be read (" + path + ": " + why + ")");
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const Json::parse_error& e) {
        // The library's message starts with its own error id in brackets; the rest says where.
        std::string what = e.what();
        if (size_t close = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        errors.push_back(label + " is not valid JSON: " + what);
        return std::nullopt;
    }
}

}  // namespace content

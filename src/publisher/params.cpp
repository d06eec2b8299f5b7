#include "publisher/params.h"

#include <nlohmann/json.hpp>

Params& Params::Put(std::string_view key, Value value) {
    for (auto& [k, v] : values_)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    values_.emplace_back(std::string(key), std::move(value));
    return *this;
}

nlohmann::ordered_json Params::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values_) std::visit([&](const auto& x) { out[k] = x; }, v);
    return out;
}

/*
 * Keeps the pairs in a vector searched from the front; a pointer from Find may dangle once a later
 * Put grows that vector.
 */
#include "publisher/params.h"

Params& Params::Put(std::string_view key, Value value) {
    for (auto& [k, v] : values_)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    values_.emplace_back(std::string(key), std::move(value));
    return *this;
}

const Params::Value* Params::Find(std::string_view key) const {
    for (const auto& [k, v] : values_)
        if (k == key) return &v;
    return nullptr;
}

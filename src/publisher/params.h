#pragma once
// The parameter record of an analytics event: string, whole-number or double
// values by key, plus one free custom string. Set calls chain; setting a key
// again replaces its value and keeps its place.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class Params {
  public:
    using Value = std::variant<std::string, int64_t, double>;

    static Params New() { return Params(); }

    Params& Set(std::string_view key, std::string_view value) {
        return Put(key, std::string(value));
    }
    Params& Set(std::string_view key, const char* value) { return Put(key, std::string(value)); }
    Params& Set(std::string_view key, int value) { return Put(key, int64_t{value}); }
    Params& Set(std::string_view key, int64_t value) { return Put(key, value); }
    Params& Set(std::string_view key, double value) { return Put(key, value); }
    Params& CustomString(std::string_view data) {
        customString_ = data;
        return *this;
    }

    const std::vector<std::pair<std::string, Value>>& values() const { return values_; }
    const std::string& customString() const { return customString_; }
    bool empty() const { return values_.empty() && customString_.empty(); }
    // The value of `key`, or null when it was never set.
    const Value* Find(std::string_view key) const;

  private:
    Params& Put(std::string_view key, Value value);
    std::vector<std::pair<std::string, Value>> values_;
    std::string customString_;
};

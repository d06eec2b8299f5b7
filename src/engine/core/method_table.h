#pragma once
// Methods callable by name (timed invocations, animator events, messages).
// Each class that wants some lists them once in a static table:
//
//   const MethodTable* Methods() const override {
//       static const MethodTable t = MethodTable::Of<NitroPanel>(
//           {{"NitroFillerProgressShow", &NitroPanel::NitroFillerProgressShow}}, Base::Methods());
//       return &t;
//   }
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

class Component;

class MethodTable {
  public:
    using Fn = std::function<void(Component&)>;

    template <class T>
    static MethodTable Of(std::initializer_list<std::pair<const char*, void (T::*)()>> methods,
                          const MethodTable* base = nullptr) {
        MethodTable t;
        t.base_ = base;
        for (auto& [name, fn] : methods) {
            auto member = fn;
            t.methods_.emplace(name, [member](Component& c) { (static_cast<T&>(c).*member)(); });
        }
        return t;
    }

    // The method of that name in this class or a base, or null.
    const Fn* Find(std::string_view name) const {
        for (const MethodTable* t = this; t; t = t->base_) {
            auto it = t->methods_.find(std::string(name));
            if (it != t->methods_.end()) return &it->second;
        }
        return nullptr;
    }

  private:
    const MethodTable* base_ = nullptr;
    std::unordered_map<std::string, Fn> methods_;
};

}  // namespace engine

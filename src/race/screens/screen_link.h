#pragma once
// A weak link from the race to one screen above it. A link to a scene object
// reads as unset once that object is destroyed, so a reload never leaves the
// race calling into a freed panel; a link to anything else (a test's fake, a
// stateless dressing) lasts until it is reset.
#include <cstdint>
#include <type_traits>

#include "engine/core/object.h"

template <class Interface>
class ScreenLink {
  public:
    template <class Impl>
    void Set(Impl* impl) {
        static_assert(std::is_base_of_v<Interface, Impl>);
        ptr_ = impl;
        if constexpr (std::is_base_of_v<engine::Object, Impl>)
            id_ = impl ? impl->GetInstanceID() : 0;
        else
            id_ = 0;
    }
    void Reset() { Set<Interface>(nullptr); }

    Interface* get() const {
        if (!ptr_) return nullptr;
        return id_ == 0 || engine::Object::IsAlive(id_) ? ptr_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

  private:
    Interface* ptr_ = nullptr;
    uint64_t id_ = 0;
};

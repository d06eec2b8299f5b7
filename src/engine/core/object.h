#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Base of everything that lives in the world and can be destroyed. Holding a
// raw pointer across frames is unsafe once the object may be destroyed; hold
// a Ref<T> instead, which reads as null after destruction.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }
    // True from the moment Destroy was asked for.
    bool destroyRequested() const { return destroyRequested_; }

    static bool IsAlive(uint64_t id);

  protected:
    friend class World;
    bool destroyRequested_ = false;

  private:
    uint64_t id_;
};

// A weak reference that answers null once its object is gone.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* p) : ptr_(p), id_(p ? p->GetInstanceID() : 0) {}
    T* get() const { return (ptr_ && Object::IsAlive(id_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    uint64_t id() const { return id_; }

  private:
    T* ptr_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine

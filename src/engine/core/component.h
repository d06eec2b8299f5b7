#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/method_table.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;

// Something attached to a GameObject. The lifecycle callbacks are called by
// the World in a fixed order: Awake (when first active), OnEnable, Start
// (before the first Update), FixedUpdate (every physics step), Update,
// LateUpdate, OnDisable, OnDestroy.
class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Methods callable by name; see method_table.h.
    virtual const MethodTable* Methods() const { return nullptr; }
    // Larger runs later; a class that must initialise before all others returns a negative value.
    virtual int ExecutionOrder() const { return 0; }
    // Name of the concrete class, for logs and the debug panel.
    std::string TypeName() const;

    // Behaviours can be switched off; plain components are always enabled.
    virtual bool enabled() const { return true; }
    bool isActiveAndEnabled() const;

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults only note that the class has none of its own, so the World
    // drops the component from that phase's list after the first call.
    virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
    virtual void Update() { lacks_ |= kLacksUpdate; }
    virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}

  public:
    // Physics callbacks, delivered after each physics step.
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

  private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    // Lifecycle bookkeeping, owned by the World.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool hasUpdate_ = true;
    enum : uint8_t { kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4 };
    uint8_t lacks_ = 0;      // the phases whose callback this class does not override
    uint64_t sequence_ = 0;  // creation order, the tie-break of ExecutionOrder
};

// A component that can be enabled and disabled, and that owns delayed
// routines and timed invocations. All of them stop when it is destroyed;
// routines also stop when its object is deactivated.
class Behaviour : public Component {
  public:
    bool enabled() const override { return enabled_; }
    void SetEnabled(bool enabled);

    // Runs the routine to its first wait at once, then from the World's schedule.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Calls the named method (from Methods()) after delaySeconds of scaled time.
    void Invoke(std::string_view method, float delaySeconds);
    // Calls it after delaySeconds, then every rateSeconds.
    void InvokeRepeating(std::string_view method, float delaySeconds, float rateSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

  private:
    bool enabled_ = true;
};

}  // namespace engine

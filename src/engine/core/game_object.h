#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

// A named, tagged object in the world: a Transform plus components. Created
// through GameObject::Create (owned by the World), destroyed with
// World::Destroy at the end of the frame.
class GameObject final : public Object {
  public:
    // A new active object, child of `parent` when given (local position zero).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Kept across scene loads (with all its children).
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every component whose table has it; false when none does.
    bool SendMessage(std::string_view method);

    // An active object by name, or by "/"-separated path from a root object.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // "Root/Child/Leaf": the chain of names from the root.
    std::string path() const;

  private:
    friend class World;
    friend class Transform;
    GameObject() = default;
    void AttachComponent(Component* c);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    size_t worldSlot_ = 0;  // where the world holds it: a scene unload frees thousands
};

// ---- templates -------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
    auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = owned.get();
    components_.push_back(std::move(owned));
    AttachComponent(raw);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

// Shows or hides a scene link that a scene may leave unset: an unset one is skipped.
inline void Show(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// The same for a linked component (a button, a label): its object is shown or hidden.
inline void Show(Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace engine

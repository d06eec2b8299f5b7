/*
 * Covers what ties an object to the rest of the world: creation, active state down the transform
 * tree, messages to its components, and lookups by name, path or tag. A change of active flag or
 * parent recomputes activeInHierarchy_ for the whole subtree, and the World is told when this
 * object's own value flips. The lookups start at the World's roots and accept only objects whose
 * cached flag is set.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::instance().CreateGameObject(std::move(name), parent);
}

void GameObject::AttachComponent(Component* c) {
    // Set before the World is told, so the component already knows its object by then.
    c->gameObject_ = this;
    World::instance().ComponentAdded(c);
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_->parent();
    // Reads the parent's cached flag, so a parent must be refreshed before its children; the
    // recursion below keeps that order.
    activeInHierarchy_ = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    for (Transform* c : transform_->children()) c->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool before = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    // Switching on an object under an inactive parent changes activeSelf_ only: activeInHierarchy_
    // stays false and the World hears nothing.
    if (before != activeInHierarchy_) World::instance().ActiveChanged(this, activeInHierarchy_);
}

void GameObject::OnParentChanged() {
    bool before = activeInHierarchy_;
    RefreshActiveInHierarchy();
    World& w = World::instance();
    w.RootsChanged(this);
    if (before != activeInHierarchy_) w.ActiveChanged(this, activeInHierarchy_);
}

bool GameObject::SendMessage(std::string_view method) {
    bool any = false;
    // Copy: a called method may add components.
    std::vector<Component*> list;
    // Raw pointers stay valid if components_ reallocates; a component added during the loop does
    // not get this message.
    for (auto& c : components_) list.push_back(c.get());
    for (Component* c : list) {
        const MethodTable* table = c->Methods();
        const MethodTable::Fn* fn = table ? table->Find(method) : nullptr;
        if (!fn) continue;
        any = true;
        World::instance().Guard(c, "SendMessage", [&] { (*fn)(*c); });
    }
    return any;
}

namespace {
GameObject* FindByName(Transform* t, std::string_view name) {
    GameObject* go = t->gameObject();
    // Descendants of an inactive object are inactive too, so the whole branch is skipped. An
    // object awaiting destruction is only passed over itself, and its children are still searched.
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name == name && !go->destroyRequested()) return go;
    for (Transform* c : t->children())
        if (GameObject* hit = FindByName(c, name)) return hit;
    return nullptr;
}
void CollectTag(Transform* t, std::string_view tag, std::vector<GameObject*>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (go->tag == tag && !go->destroyRequested()) out.push_back(go);
    for (Transform* c : t->children()) CollectTag(c, tag, out);
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    const auto& roots = World::instance().roots();
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (GameObject* r : roots)
            if (GameObject* hit = FindByName(r->transform(), nameOrPath)) return hit;
        return nullptr;
    }
    // "/Root/Child/Leaf" gives head "Root" and rest "Child/Leaf". "/Root" leaves rest empty and
    // matches root objects only, while plain "Root" took the branch above and matches at any
    // depth.
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    std::string_view head = nameOrPath.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    for (GameObject* r : roots) {
        if (r->name != head || r->destroyRequested()) continue;
        Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
        // Several roots may share a name, so a missing or inactive target moves the search on to
        // the next one.
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* r : World::instance().roots()) CollectTag(r->transform(), tag, out);
    return out;
}

std::string GameObject::path() const {
    std::string p = name;
    for (Transform* t = transform_->parent(); t; t = t->parent())
        p = t->gameObject()->name + "/" + p;
    return p;
}

}  // namespace engine

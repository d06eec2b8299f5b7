/*
 * Ties a collider to the PhysicsWorld. Enabling registers it, disabling or destroying unregisters
 * it, and a change of shape is reported in between. The PhysicsWorld sets and clears `handle_`, so
 * a null one means there is nothing to undo or report.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
PhysicsWorld* ExistingWorld() {
    World* w = World::current();
    return w ? w->FindSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

Collider::~Collider() {
    if (!handle_) return;
    if (PhysicsWorld* pw = ExistingWorld()) pw->Unregister(this);
}

void Collider::OnEnable() {
    World::instance().GetOrCreateSystem<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
    if (!handle_) return;
    if (PhysicsWorld* pw = ExistingWorld()) pw->Unregister(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
    if (!handle_) return;
    if (PhysicsWorld* pw = ExistingWorld()) pw->ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // A body on an inactive object is passed over and the search goes on upwards.
        if (Rigidbody* rb = go->GetComponent<Rigidbody>(); rb && go->activeInHierarchy()) return rb;
    }
    return nullptr;
}

}  // namespace engine

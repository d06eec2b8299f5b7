// Contact and trigger reports: which collider pairs touch after a step, and
// the Enter / Stay / Exit callbacks that follow from it.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// A pair starts touching once the shapes are this close (m); it keeps touching
// while Bullet keeps any contact point for it, so resting contact never flickers.
constexpr float kEnterSeparation = 0.005f;

template <class F>
void ForEachReceiver(const PhysicsWorld::Impl& w, Collider* self, const char* what, F&& call) {
    GameObject* receivers[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = w.AttachedBody(self); rb && rb->gameObject() != self->gameObject())
        receivers[1] = rb->gameObject();
    World& world = World::instance();
    // Callbacks may add or destroy components: walk a copy, skip the dead.
    std::vector<std::pair<Component*, uint64_t>> list;
    for (GameObject* go : receivers) {
        if (!go) continue;
        list.clear();
        for (const auto& c : go->components()) list.emplace_back(c.get(), c->GetInstanceID());
        for (auto [component, id] : list) {
            if (!Object::IsAlive(id) || component->destroyRequested()) continue;
            Component* c = component;  // a lambda may not capture a structured binding in clang 14
            world.Guard(c, what, [&] { call(*c); });
        }
    }
}

void SendTrigger(const PhysicsWorld::Impl& w, PhysicsWorld::Impl::Phase phase, Collider* self,
                 Collider* other) {
    using Phase = PhysicsWorld::Impl::Phase;
    switch (phase) {
        case Phase::Enter:
            ForEachReceiver(w, self, "OnTriggerEnter",
                            [&](Component& c) { c.OnTriggerEnter(other); });
            break;
        case Phase::Stay:
            ForEachReceiver(w, self, "OnTriggerStay",
                            [&](Component& c) { c.OnTriggerStay(other); });
            break;
        case Phase::Exit:
            ForEachReceiver(w, self, "OnTriggerExit",
                            [&](Component& c) { c.OnTriggerExit(other); });
            break;
    }
}

void SendCollision(const PhysicsWorld::Impl& w, PhysicsWorld::Impl::Phase phase, Collider* self,
                   const Collision& col) {
    using Phase = PhysicsWorld::Impl::Phase;
    switch (phase) {
        case Phase::Enter:
            ForEachReceiver(w, self, "OnCollisionEnter",
                            [&](Component& c) { c.OnCollisionEnter(col); });
            break;
        case Phase::Stay:
            ForEachReceiver(w, self, "OnCollisionStay",
                            [&](Component& c) { c.OnCollisionStay(col); });
            break;
        case Phase::Exit:
            ForEachReceiver(w, self, "OnCollisionExit",
                            [&](Component& c) { c.OnCollisionExit(col); });
            break;
    }
}

// The touch as seen from `self` (either side of the pair).
Collision MakeCollision(const PhysicsWorld::Impl& w, const PhysicsWorld::Impl::Touch& t,
                        Collider* self, Collider* other, Vector3 relativeVelocity) {
    bool flip = self != t.a;
    Collision col;
    col.collider = other;
    col.rigidbody = w.AttachedBody(other);
    col.contacts = t.contacts;
    if (flip) {
        for (ContactPoint& cp : col.contacts) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
    }
    col.impulse = flip ? -t.impulse : t.impulse;
    col.relativeVelocity = relativeVelocity;
    return col;
}

}  // namespace

// A static collider whose parents have not changed since the last sync has
// no body: most reports are of the road, and walking its parents for one is
// most of what a report costs.
Rigidbody* PhysicsWorld::Impl::AttachedBody(const Collider* c) const {
    const ColliderHandle* h = c->handle_;
    if (h && !h->owner && !structureDirty && ChainStamp(c->transform(), nullptr) == h->stamp)
        return nullptr;
    return c->attachedRigidbody();
}

ColliderHandle* PhysicsWorld::Impl::ColliderAt(const ObjectRef& ref, int childIndex) const {
    if (ref.single) return ref.single;
    if (!ref.body) return nullptr;
    const auto& parts = ref.body->parts;
    if (childIndex >= 0 && childIndex < static_cast<int>(parts.size()) && parts[childIndex])
        return parts[childIndex];
    for (ColliderHandle* p : parts)
        if (p) return p;  // a mesh part reports triangles, not its child index
    return nullptr;
}

void PhysicsWorld::Impl::CollectContacts() {
    GatherTouches();
    UpdatePairs();
}

void PhysicsWorld::Impl::GatherTouches() {
    touches.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0 || world->IsPredictive(m)) continue;
        auto* ra = static_cast<const ObjectRef*>(m->getBody0()->getUserPointer());
        auto* rb = static_cast<const ObjectRef*>(m->getBody1()->getUserPointer());
        if (!ra || !rb) continue;
        const bool trigger = ra->trigger || rb->trigger;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderHandle* ca = ColliderAt(*ra, pt.m_index0);
            ColliderHandle* cb = ColliderAt(*rb, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const bool swap = cb->collider->GetInstanceID() < ca->collider->GetInstanceID();
            Collider* first = swap ? cb->collider : ca->collider;
            Collider* second = swap ? ca->collider : cb->collider;
            Touch& t = touches[PairKey{first->GetInstanceID(), second->GetInstanceID(), trigger}];
            t.a = first;
            t.b = second;
            t.minSeparation = std::min(t.minSeparation, static_cast<float>(pt.getDistance()));
            if (trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normalOn0 = FromBt(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = swap ? -normalOn0 : normalOn0;
            cp.separation = pt.getDistance();
            cp.thisCollider = first;
            cp.otherCollider = second;
            t.contacts.push_back(cp);
            t.impulse += cp.normal * pt.getAppliedImpulse();
        }
    }
}

// Pairs seen now enter or stay; pairs no longer seen exit. Both maps are
// ordered by instance ids, so callbacks come in the same order every run.
void PhysicsWorld::Impl::UpdatePairs() {
    events.clear();
    for (auto& [key, touch] : touches) {
        auto it = pairs.find(key);
        if (it == pairs.end()) {
            if (touch.minSeparation > kEnterSeparation) continue;
            it = pairs.emplace(key, PairState{Ref<Collider>(touch.a), Ref<Collider>(touch.b), 0})
                     .first;
            events.push_back(
                {Phase::Enter, key.trigger, it->second.a, it->second.b, std::move(touch)});
        } else {
            events.push_back(
                {Phase::Stay, key.trigger, it->second.a, it->second.b, std::move(touch)});
        }
        it->second.lastSeen = stepIndex;
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.lastSeen == stepIndex) {
            ++it;
            continue;
        }
        Touch gone;
        gone.a = it->second.a.get();
        gone.b = it->second.b.get();
        events.push_back(
            {Phase::Exit, it->first.trigger, it->second.a, it->second.b, std::move(gone)});
        it = pairs.erase(it);
    }
}

void PhysicsWorld::Impl::DeliverEvents() {
    std::vector<Event> list;
    list.swap(events);
    for (Event& e : list) {
        // Each side hears of it only while it is still in the world and the other still exists.
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            if (!self || !other || !self->handle_) continue;
            if (e.trigger) {
                SendTrigger(*this, e.phase, self, other);
                continue;
            }
            auto before = [](const Collider* c) {
                return c->handle_ && c->handle_->owner ? c->handle_->owner->preStepVelocity
                                                       : Vector3{};
            };
            SendCollision(*this, e.phase, self,
                          MakeCollision(*this, e.touch, self, other, before(self) - before(other)));
        }
    }
}

}  // namespace engine

#include "controls/hazards/key_collison_control.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace {
// A pickup falls up to 0.9 m a physics step, so the first contact can find it
// well inside the 0.5 m slab; it is set back onto the surface from this high above.
constexpr float kSurfaceProbeMetres = 3.0f;
}  // namespace

void keyCollisonControl::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!bxcollider) bxcollider = GetComponent<engine::BoxCollider>();
}

void keyCollisonControl::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other || !other->CompareTag("Road")) return;
    if (rb) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
    if (bxcollider) bxcollider->SetIsTrigger(true);
    const engine::Vector3 p = transform()->position();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(p + engine::Vector3{0.0f, kSurfaceProbeMetres, 0.0f},
                                 engine::Vector3::down(), hit, 2.0f * kSurfaceProbeMetres) &&
        hit.collider && hit.collider->gameObject()->CompareTag("Road")) {
        transform()->SetPosition(hit.point);
        if (rb) rb->SetPosition(hit.point);
    }
}

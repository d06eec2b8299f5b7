#pragma once
// Private to engine/physics: the Bullet side of PhysicsWorld. Only .cpp files
// of this folder include it; no public header may.
//
// [SECTION] handles: what the world keeps per collider and per body
// [SECTION] Bullet subclasses: pair filter, solver, dynamics world
// [SECTION] PhysicsWorld::Impl
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

class btEmptyShape;

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class WheelCollider;
struct BodyHandle;
struct ColliderHandle;

// ---- [SECTION] handles ------------------------------------------------------

// What a Bullet collision object stands for; its user pointer points here.
struct ObjectRef {
    BodyHandle* body = nullptr;        // the body it moves with; null for a static collider
    ColliderHandle* single = nullptr;  // the collider, when the object is one collider
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;  // a non-kinematic body
};

struct ColliderHandle {
    Collider* collider = nullptr;
    WheelCollider* wheel = nullptr;  // the collider when it is a wheel
    BodyHandle* owner = nullptr;     // null: static
    uint64_t stamp = 0;              // transform chain stamp up to the owner's transform
    bool valid = true;               // false: bad data, kept out of the world
    bool needsValidation = true;  // checked when it joins the world, so builders may fill it first
    bool objectDirty = true;      // the single object must be rebuilt
    bool builtTrigger = false;    // isTrigger when the handle was last placed
    bool warnedNoBody = false;    // a wheel without a body was reported
    int layer = 0;
    Vector3 builtScale{1, 1, 1};

    std::unique_ptr<btCollisionShape> shape;
    // A concave mesh's triangles, referenced by its shape.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Static colliders and triggers are objects of their own; solid parts of a body are not.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    ObjectRef ref;

    bool IsPart() const;    // a solid collider of a body: a child of its compound
    bool IsSingle() const;  // an object of its own
};

struct BodyHandle {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // keeps a body with no solid collider valid
    std::vector<ColliderHandle*> parts;  // compound child index -> collider (null: placeholder)
    std::vector<ColliderHandle*> wheels;
    std::vector<ColliderHandle*> triggers;
    ObjectRef ref;
    uint64_t stamp = 0;  // transform chain stamp at our last read or write
    bool needsRebuild = true;
    bool inWorld = false;
    bool kinematic = false;  // as built
    Vector3 comOffset;       // m, centre of mass from the object's origin, in its rotation frame
    Vector3 builtScale{1, 1, 1};
    Pose previous, current;   // the last two simulated poses, for interpolation
    Vector3 preStepVelocity;  // m/s, for Collision::relativeVelocity
    Vector3 preStepAngularVelocity;

    Pose ObjectPose() const;  // simulated pose of the object (not of the centre of mass)
};

// ---- [SECTION] Bullet subclasses ------------------------------------------------

// Decides which collision objects may touch: the layer matrix, never two
// statics, never a body with itself, solids only when one side is dynamic.
struct PairFilter final : btOverlapFilterCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Caps the speed at which a body is pushed out of an overlap at the body's
// maxDepenetrationVelocity (the push is the split-impulse correction).
class DepenetrationLimitedSolver final : public btSequentialImpulseConstraintSolver {
  protected:
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override;
};

// Exposes the speculative manifolds so contact reports can skip them.
class SimulationWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool IsPredictive(const btPersistentManifold* m) const;
};

// ---- [SECTION] PhysicsWorld::Impl --------------------------------------------------

struct PairKey {
    uint64_t a = 0, b = 0;  // collider instance ids, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    struct WheelProbe {
        bool valid = false;
        bool hit = false;
        Pose frame;  // wheel at full compression, with the wheel's rotation
        RaycastHit ray;
        Vector3 impulse;  // N·s, to apply at ray.point
    };

    // ---- scene sync (bullet_sync.cpp) ----
    void SyncScene();
    void Reconcile();
    BodyHandle* FindOwner(const Collider* c) const;
    void SyncBodyPose(BodyHandle& b);
    void SyncColliderPose(ColliderHandle& h);
    void RebuildBody(BodyHandle& b);
    void RebuildSingle(ColliderHandle& h);
    void RemoveFromWorld(BodyHandle& b);
    void RemoveFromWorld(ColliderHandle& h);
    void UpdateAttachedTriggers();
    void ApplyBodySettings(BodyHandle& b, float dt);
    void FlushForces(BodyHandle& b, float dt);
    void WriteBack(BodyHandle& b);
    void Interpolate(float alpha);
    Pose ChildPose(const BodyHandle& b, const Transform* child, Vector3 localPoint) const;
    void DropPairs(const Collider* c);

    // ---- shapes (bullet_shapes.cpp) ----
    std::unique_ptr<btCollisionShape> BuildShape(ColliderHandle& h, Vector3 scale, bool convexOnly);
    static bool ValidateMesh(const Collider* c);

    // ---- contacts (bullet_contacts.cpp) ----
    void CollectContacts();  // fills `touches`, then turns them into `events`
    void GatherTouches();
    void UpdatePairs();
    void DeliverEvents();
    ColliderHandle* ColliderAt(const ObjectRef& ref, int childIndex) const;
    // The body a collider moves with, as Collider::attachedRigidbody finds it.
    Rigidbody* AttachedBody(const Collider* c) const;

    // ---- vehicles (bullet_vehicle.cpp) ----
    void UpdateVehicle(BodyHandle& b, float dt);
    void ProbeWheel(BodyHandle& b, ColliderHandle& h, WheelProbe& p);
    void DriveWheel(BodyHandle& b, WheelCollider& w, WheelProbe& p, float effectiveMass,
                    float speed, float dt);

    // ---- queries (bullet_raycast.cpp) ----
    bool CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                 bool hitTriggers, const BodyHandle* exclude, int selfLayer, RaycastHit& hit);
    bool LayersCollide(int a, int b) const { return (collideMask[a & 31] >> (b & 31)) & 1u; }
    bool ShouldPair(const ObjectRef& a, const ObjectRef& b) const;

    // Bullet, in construction order (destroyed in reverse).
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<DepenetrationLimitedSolver> solver;
    std::unique_ptr<SimulationWorld> world;
    PairFilter filter;

    std::vector<std::unique_ptr<BodyHandle>> bodies;         // registration order
    std::vector<std::unique_ptr<ColliderHandle>> colliders;  // registration order
    bool structureDirty = true;
    bool aabbsDirty = true;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    uint32_t collideMask[32];
    float lastDt = 0.02f;
    uint64_t stepIndex = 0;

    struct PairState {
        Ref<Collider> a, b;
        uint64_t lastSeen = 0;
    };
    struct Touch {
        Collider* a = nullptr;  // the collider with the lower instance id
        Collider* b = nullptr;
        float minSeparation = 1e30f;
        std::vector<ContactPoint> contacts;  // as seen from collider a
        Vector3 impulse;                     // N·s on collider a
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        bool trigger;
        Ref<Collider> a, b;
        Touch touch;
    };
    std::map<PairKey, PairState> pairs;
    std::map<PairKey, Touch> touches;  // scratch of the current step
    std::vector<Event> events;         // scratch of the current step

    std::vector<WheelProbe> probes;  // scratch of UpdateVehicle
};

// The collider's centre in its object's space (m): where its shape sits.
Vector3 LocalCenter(const Collider* c);

// Changes whenever any transform from `t` up to (not including) `stop` changes.
uint64_t ChainStamp(const Transform* t, const Transform* stop);

}  // namespace engine

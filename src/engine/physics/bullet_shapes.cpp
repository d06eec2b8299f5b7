// Bullet shapes from our colliders, with the object's world scale baked in.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {

constexpr float kMinExtent = 1e-3f;      // m, thinner boxes are widened to this
constexpr float kDefaultMargin = 0.04f;  // m, Bullet's collision margin

// A mirrored object has a negative scale, which would otherwise give negative extents or a
// negative radius.
Vector3 AbsScale(Vector3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

std::unique_ptr<btCollisionShape> BoxShape(const BoxCollider& box, Vector3 scale) {
    Vector3 half = Vector3::Scale(box.size(), AbsScale(scale)) * 0.5f;
    // A flat box, such as one with size 0 along y, gets a half extent of 0.001 there and so ends
    // up 2 mm thick.
    half = Vector3::Max(half, {kMinExtent, kMinExtent, kMinExtent});
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // The margin lies inside a box; keep it well below the thinnest side.
    float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.05 gives a margin of 0.01; from 0.2 upwards the default applies.
    shape->setMargin(std::min(kDefaultMargin, 0.2f * smallest));
    return shape;
}

std::unique_ptr<btCollisionShape> SphereShape(const SphereCollider& sphere, Vector3 scale) {
    Vector3 a = AbsScale(scale);
    // A sphere cannot become an ellipsoid, so the largest axis wins: radius 0.5 with scale (1, 2,
    // 1) gives 1.
    float r = sphere.radius() * std::max({a.x, a.y, a.z});
    return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
}

std::unique_ptr<btCollisionShape> HullShape(const MeshCollider& mesh, Vector3 scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The scale keeps its sign here, so a mirrored mesh gives a mirrored hull. Passing false puts
    // off the bounds, which are then computed once after the last point.
    for (Vector3 v : mesh.vertices()) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    return hull;
}

}  // namespace

// Other collider types pass at once. For a mesh the first problem found is logged and ends the
// check; SyncScene stores the answer in the handle's valid flag.
bool PhysicsWorld::Impl::ValidateMesh(const Collider* c) {
    auto* mesh = dynamic_cast<const MeshCollider*>(c);
    if (!mesh) return true;
    const auto& tris = mesh->triangles();
    const int count = static_cast<int>(mesh->vertices().size());
    if (tris.empty() || count == 0) {
        Log::Error("PHYSICS", "MeshCollider on '{}' has no triangles; it takes no part in physics",
                   c->name());
        return false;
    }
    if (tris.size() % 3 != 0) {
        Log::Error("PHYSICS", "MeshCollider on '{}': {} indices is not a whole number of triangles",
                   c->name(), tris.size());
        return false;
    }
    for (int i : tris) {
        if (i < 0 || i >= count) {
            Log::Error("PHYSICS", "MeshCollider on '{}': index {} is outside its {} vertices",
                       c->name(), i, count);
            return false;
        }
    }
    for (Vector3 v : mesh->vertices()) {
        if (!v.IsFinite()) {
            Log::Error("PHYSICS", "MeshCollider on '{}' has a vertex that is not finite",
                       c->name());
            return false;
        }
    }
    return true;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildShape(ColliderHandle& h, Vector3 scale,
                                                                 bool convexOnly) {
    // Recorded for every collider type, so that SyncColliderPose can tell a change of scale from a
    // plain move.
    h.builtScale = scale;
    if (auto* box = dynamic_cast<const BoxCollider*>(h.collider)) return BoxShape(*box, scale);
    if (auto* sphere = dynamic_cast<const SphereCollider*>(h.collider))
        return SphereShape(*sphere, scale);
    auto* mesh = dynamic_cast<const MeshCollider*>(h.collider);
    if (!mesh) return nullptr;
    if (mesh->convex()) return HullShape(*mesh, scale);
    // Bullet's triangle mesh shape is for static and kinematic objects, so a dynamic body gets the
    // hull of the same vertices.
    if (convexOnly) {
        Log::Error(
            "PHYSICS",
            "MeshCollider on '{}' is concave on a dynamic body; it collides as its convex hull",
            h.collider->name());
        return HullShape(*mesh, scale);
    }
    // Bullet keeps pointers to the vertex and index data and does not copy them. Both arrays
    // therefore live in the handle, and must not be resized or freed while the shape is in use.
    h.meshVertices.clear();
    for (Vector3 v : mesh->vertices()) {
        Vector3 s = Vector3::Scale(v, scale);
        h.meshVertices.insert(h.meshVertices.end(), {s.x, s.y, s.z});
    }
    h.meshIndices = mesh->triangles();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(h.meshIndices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(h.meshIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(h.meshVertices.size() / 3);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(h.meshVertices.data());
    // The stride relies on the elements of meshVertices being as wide as btScalar.
    part.m_vertexStride = 3 * sizeof(btScalar);
    h.meshArray = std::make_unique<btTriangleIndexVertexArray>();
    h.meshArray->addIndexedMesh(part, PHY_INTEGER);
    // The shape refers to meshArray, so the handle has to keep that alive as well. The flag turns
    // on quantized bounds in the tree, which take less memory.
    return std::make_unique<btBvhTriangleMeshShape>(h.meshArray.get(), true);
}

}  // namespace engine

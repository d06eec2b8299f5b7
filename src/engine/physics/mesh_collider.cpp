/*
 * Stores the mesh data unchecked and marks the shape dirty; setting `convex_` to its present value
 * costs no rebuild.
 */
#include "engine/physics/mesh_collider.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    MarkShapeDirty();
}

}  // namespace engine

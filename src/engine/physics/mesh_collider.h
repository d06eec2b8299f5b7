#pragma once
#include <vector>

#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

namespace engine {

// A triangle mesh in the object's local space. A concave mesh is exact but
// only static or kinematic; on a dynamic body (and as a trigger, to detect
// containment) use `convex`, which collides as the mesh's convex hull.
class MeshCollider final : public Collider {
  public:
    // Vertices in object space (m) and three indices per triangle. An empty
    // mesh or an index out of range is an error when the collider joins the
    // world; such a collider takes no part in physics until it is fixed.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

  private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// Axis-aligned box around a mesh's vertices, in the mesh's own space.
struct Bounds {
    Vector3 min;
    Vector3 max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

// Triangle geometry in the mesh's local space. A triangle (a, b, c) faces the
// side from which it is seen clockwise: its front normal is Cross(b - a, c - a),
// which every generator makes agree with the vertex normals.
class Mesh {
  public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, unit length, or empty
    std::vector<Vector2> uv;       // one per vertex, or empty
    std::vector<int> triangles;    // three vertex indices per triangle

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    Bounds bounds() const;
    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();
    // Empty when the arrays agree (indices in range, whole triangles, per-vertex
    // normals and uvs); otherwise what is wrong, for a content error line.
    std::string Validate() const;

    // ---- generators (flat faces get their own vertices, so normals stay sharp) ----
    // Box of `size` centred on the origin: 24 vertices, 12 triangles.
    static Mesh Box(Vector3 size);
    // Upright cylinder around y, centred on the origin, with both caps:
    // 4 × segments triangles. Segments below 3 are raised to 3 with an error line.
    static Mesh Cylinder(float radius, float height, int segments);
    // One Cylinder for every caller asking for the same measurements while any of them
    // holds it: a scene of many equal platforms and tyres builds it, and the front end
    // uploads it, once. Callers share it, so none may change it.
    static std::shared_ptr<Mesh> SharedCylinder(float radius, float height, int segments);
    // Flat grid facing up, centred on the origin: `width` along x, `length` along z,
    // 2 × widthSegments × lengthSegments triangles; uv 0..1 over the whole plane.
    static Mesh Plane(float width, float length, int widthSegments = 1, int lengthSegments = 1);
    // A road strip: as Plane but running from z = 0 to z = length, centred in x;
    // v grows along the strip by 1 per `width` metres so a square texture tiles without stretching.
    static Mesh Strip(float width, float length, int lengthSegments = 1);
    // A wedge rising along +z: floor y = 0 from z = 0 to `length`, slope up to
    // `height` at the far end, closed by a vertical back face: 18 vertices, 8 triangles.
    static Mesh Ramp(float width, float length, float height);
};

}  // namespace engine

/*
 * Builds and checks triangle geometry. The box, ramp and cylinder caps are assembled from flat
 * pieces whose helpers give each piece its own vertices and choose the index order from the wanted
 * normal; planes and strips come from one shared grid builder, and the cylinder's side is written
 * directly. The generators return a mesh by value, except for the cylinder cache, which hands out
 * shared pointers under a lock. The remaining methods work on whatever arrays the mesh holds at
 * the time of the call.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/core/log.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

// Appends a triangle facing `normal`, ordering it so its winding agrees.
void AddTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 normal, Vector2 ua, Vector2 ub,
                 Vector2 uc) {
    // Taken before the insert, so it is the index of the first new vertex.
    int base = m.vertexCount();
    m.vertices.insert(m.vertices.end(), {a, b, c});
    m.uv.insert(m.uv.end(), {ua, ub, uc});
    for (int i = 0; i < 3; ++i) m.normals.push_back(normal);
    // The cross product points to the side the order a, b, c faces. If that disagrees with the
    // normal, the last two indices are swapped; the vertices stay in place, so each keeps its own
    // uv.
    bool front = Vector3::Dot(Vector3::Cross(b - a, c - a), normal) > 0.0f;
    m.triangles.insert(m.triangles.end(),
                       {base, front ? base + 1 : base + 2, front ? base + 2 : base + 1});
}

// Appends the quad a-b-c-d (corners in order around its edge) facing `normal`.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    int base = m.vertexCount();
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.uv.insert(m.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    for (int i = 0; i < 4; ++i) m.normals.push_back(normal);
    // Only a, b, c are tested and the quad is split along a-c, so the four corners must lie in one
    // plane and form a convex outline for both halves to face the same way.
    bool front = Vector3::Dot(Vector3::Cross(b - a, c - a), normal) > 0.0f;
    if (front)
        m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// Grid in the xz plane facing up: x from x0 over `width`, z from z0 over `length`.
Mesh Grid(float x0, float z0, float width, float length, int nx, int nz, float vScale) {
    // The division by nx and nz below needs both to be at least 1; the callers ensure it. Vertices
    // are stored row by row along x, with nx + 1 in each row and nz + 1 rows.
    Mesh m;
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            float u = static_cast<float>(i) / nx, v = static_cast<float>(j) / nz;
            m.vertices.push_back({x0 + u * width, 0.0f, z0 + v * length});
            m.normals.push_back(Vector3::up());
            m.uv.push_back({u, v * vScale});
        }
    }
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            // The cell's corners: b is one step along x from a, c one row further along z, d
            // diagonal to a. With nx = 2, cell i = 1 of row 0 has a = 1, b = 2, c = 4, d = 5.
            int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            // Seen from above (+y) with x right and z up the page, a→c→d runs clockwise.
            m.triangles.insert(m.triangles.end(), {a, c, d, a, d, b});
        }
    }
    return m;
}

// Raises a count that is too small instead of failing, so a bad value still gives a drawable mesh
// and the generators never divide by zero segments.
int AtLeast(int value, int minimum, const char* what) {
    if (value >= minimum) return value;
    Log::Error("RENDER", "{} must be at least {}, got {}; using {}", what, minimum, value, minimum);
    return minimum;
}

}  // namespace

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Starts from the first vertex and not from zero, otherwise a mesh lying away from the origin
    // would get a box stretched to include it.
    Bounds b{vertices[0], vertices[0]};
    for (Vector3 v : vertices) {
        b.min = Vector3::Min(b.min, v);
        b.max = Vector3::Max(b.max, v);
    }
    return b;
}

// Replaces whatever normals were there. Triangles that share a vertex index blend into one smooth
// normal, while vertices duplicated at an edge stay separate and keep it sharp. Indices are used
// as they are, so they must already lie within the vertex array.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n.Normalize();
}

// Stops at the first problem found. Normals and uvs may be absent altogether, but if present they
// must match the vertex count.
std::string Mesh::Validate() const {
    if (triangles.size() % 3 != 0)
        return fmt::format("{} triangle indices is not a multiple of 3", triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= vertexCount())
            return fmt::format("triangle index {} is {}, outside 0..{}", i, triangles[i],
                               vertexCount() - 1);
    if (!normals.empty() && normals.size() != vertices.size())
        return fmt::format("{} normals for {} vertices", normals.size(), vertices.size());
    if (!uv.empty() && uv.size() != vertices.size())
        return fmt::format("{} uvs for {} vertices", uv.size(), vertices.size());
    return {};
}

Mesh Mesh::Box(Vector3 size) {
    Mesh m;
    m.name = "Box";
    Vector3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes spanning it.
    const Vector3 faces[6][3] = {
        {Vector3::right(), Vector3::forward(), Vector3::up()},
        {Vector3::left(), Vector3::forward(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::forward()},
        {Vector3::down(), Vector3::right(), Vector3::forward()},
        {Vector3::forward(), Vector3::right(), Vector3::up()},
        {Vector3::back(), Vector3::right(), Vector3::up()},
    };
    for (const auto& f : faces) {
        Vector3 n = f[0], s = f[1], t = f[2];
        // c is the face's centre and ds, dt are half its extents. For size (2, 4, 6) the right
        // face has c = (1, 0, 0), ds = (0, 0, 3) and dt = (0, 2, 0). The two axes may have either
        // handedness, because AddQuad fixes the winding.
        Vector3 c = Vector3::Scale(n, h);
        Vector3 ds = Vector3::Scale(s, h), dt = Vector3::Scale(t, h);
        AddQuad(m, c - ds - dt, c + ds - dt, c + ds + dt, c - ds + dt, n);
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::SharedCylinder(float radius, float height, int segments) {
    // Weak entries: a mesh lives only as long as someone draws it, so nothing outlives a scene.
    static std::mutex lock;
    static std::map<std::tuple<float, float, int>, std::weak_ptr<Mesh>> made;
    // Held through the build as well, so two threads asking for the same measurements at once
    // cannot each make a mesh.
    const std::lock_guard<std::mutex> hold(lock);
    // A new key gets an empty weak pointer, which locks to null just as an expired one does, so
    // the first request and a rebuild take the same path. Measurements must match exactly to share
    // a mesh.
    std::weak_ptr<Mesh>& entry = made[{radius, height, segments}];
    std::shared_ptr<Mesh> mesh = entry.lock();
    if (!mesh) {
        mesh = std::make_shared<Mesh>(Cylinder(radius, height, segments));
        entry = mesh;
    }
    return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    segments = AtLeast(segments, 3, "Mesh::Cylinder segments");
    Mesh m;
    m.name = "Cylinder";
    float hy = height * 0.5f;
    // The side has segments + 1 columns of two vertices; the caps have two fans of separate
    // triangles, so their vertex and index counts are equal. With 3 segments that is 8 + 18 = 26
    // vertices and 18 + 18 = 36 indices, or 12 triangles.
    const size_t sideVertices = 2 * static_cast<size_t>(segments + 1);
    const size_t capVertices = 6 * static_cast<size_t>(segments);
    m.vertices.reserve(sideVertices + capVertices);
    m.normals.reserve(sideVertices + capVertices);
    m.uv.reserve(sideVertices + capVertices);
    m.triangles.reserve(6 * static_cast<size_t>(segments) + capVertices);
    // Side: a column of two vertices per step, the seam duplicated so u runs 0..1.
    for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / segments;
        float angle = u * 2.0f * Mathf::PI;
        Vector3 radial{std::cos(angle), 0.0f, std::sin(angle)};
        for (float y : {-hy, hy}) {
            m.vertices.push_back(radial * radius + Vector3{0, y, 0});
            m.normals.push_back(radial);
            m.uv.push_back({u, y < 0 ? 0.0f : 1.0f});
        }
    }
    for (int i = 0; i < segments; ++i) {
        int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;  // a, c bottom; b, d top
        // The normal at a is radial, not the flat panel's own, but it leans from it by only half a
        // step. At the minimum of 3 segments that is 60 degrees, so the sign of the dot product
        // still tells the side.
        bool front = Vector3::Dot(Vector3::Cross(m.vertices[b] - m.vertices[a],
                                                 m.vertices[d] - m.vertices[a]),
                                  m.normals[a]) > 0.0f;
        if (front)
            m.triangles.insert(m.triangles.end(), {a, b, d, a, d, c});
        else
            m.triangles.insert(m.triangles.end(), {a, d, b, a, c, d});
    }
    // Caps: a fan per end. The rim's angles are the same for both ends and for
    // the step either side of them, so each cosine and sine is taken once.
    std::vector<float> rimCos(static_cast<size_t>(segments) + 1),
        rimSin(static_cast<size_t>(segments) + 1);
    // Runs to segments inclusive, so the last wedge can read entry i + 1.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Mathf::PI * i / segments;
        rimCos[static_cast<size_t>(i)] = std::cos(a);
        rimSin[static_cast<size_t>(i)] = std::sin(a);
    }
    for (float y : {-hy, hy}) {
        Vector3 n = y < 0 ? Vector3::down() : Vector3::up();
        Vector3 centre{0, y, 0};
        for (size_t i = 0; i < static_cast<size_t>(segments); ++i) {
            const float c0 = rimCos[i], s0 = rimSin[i], c1 = rimCos[i + 1], s1 = rimSin[i + 1];
            Vector3 p0{c0 * radius, y, s0 * radius};
            Vector3 p1{c1 * radius, y, s1 * radius};
            // The cap's uvs cut a disc out of the texture: the centre is (0.5, 0.5) and the rim
            // lies 0.5 from it, whatever the radius in metres.
            AddTriangle(m, centre, p0, p1, n, {0.5f, 0.5f}, {0.5f + 0.5f * c0, 0.5f + 0.5f * s0},
                        {0.5f + 0.5f * c1, 0.5f + 0.5f * s1});
        }
    }
    return m;
}

Mesh Mesh::Plane(float width, float length, int widthSegments, int lengthSegments) {
    int nx = AtLeast(widthSegments, 1, "Mesh::Plane width segments");
    int nz = AtLeast(lengthSegments, 1, "Mesh::Plane length segments");
    Mesh m = Grid(-width * 0.5f, -length * 0.5f, width, length, nx, nz, 1.0f);
    m.name = "Plane";
    return m;
}

Mesh Mesh::Strip(float width, float length, int lengthSegments) {
    int nz = AtLeast(lengthSegments, 1, "Mesh::Strip segments");
    // For a width of 4 and a length of 20, v runs from 0 to 5. A width of zero or less uses 1 to
    // avoid the division.
    Mesh m = Grid(-width * 0.5f, 0.0f, width, length, 1, nz, width > 0.0f ? length / width : 1.0f);
    m.name = "Strip";
    return m;
}

Mesh Mesh::Ramp(float width, float length, float height) {
    Mesh m;
    m.name = "Ramp";
    float hx = width * 0.5f;
    Vector3 fl{-hx, 0, 0}, fr{hx, 0, 0};                      // front edge, on the ground
    Vector3 bl{-hx, 0, length}, br{hx, 0, length};            // back edge, on the ground
    Vector3 tl{-hx, height, length}, tr{hx, height, length};  // top of the back face
    // Perpendicular to the rising edge (0, height, length), since length × height − height ×
    // length = 0. For length 4 and height 3 it is (0, 0.8, -0.6): up and back towards the low end.
    Vector3 slope = Vector3{0.0f, length, -height}.normalized();
    AddQuad(m, fl, fr, br, bl, Vector3::down());
    AddQuad(m, fl, fr, tr, tl, slope);
    AddQuad(m, bl, br, tr, tl, Vector3::forward());
    AddTriangle(m, fl, bl, tl, Vector3::left(), {0, 0}, {1, 0}, {1, 1});
    AddTriangle(m, fr, br, tr, Vector3::right(), {0, 0}, {1, 0}, {1, 1});
    return m;
}

}  // namespace engine

/*
 * Appends flat-coloured triangles to a mesh owned by the caller. Box builds its faces through
 * Quad, Polygon fans into Triangle, and Prism uses all three; Triangle and Quad do the actual
 * writing through Vertex. Both compute one normal per face, flip it towards the outward hint and
 * add indices relative to the current vertex count, so shapes can be added to the same mesh in any
 * order.
 */
#include "frontend/mesh_builder.h"

#include <cmath>

namespace frontend {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

void MeshBuilder::Vertex(Vector3 p, Vector3 n, Color c, float glow) {
    MeshVertex v;
    v.position = p;
    v.normal = n;
    v.uv = {glow, 0};
    v.color = c;
    g_.vertices.push_back(v);
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color, Vector3 outward,
                           float glow) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // The cross product's length is twice the area, so this drops slivers that have no usable
    // normal to normalize.
    if (n.sqrMagnitude() < 1e-14f) return;  // degenerate: nothing to draw
    n = n.normalized();
    if (Vector3::Dot(n, outward) < 0) n = -n;
    // Taken before the vertices are added, so that it is the index of the first one.
    const uint32_t base = static_cast<uint32_t>(g_.vertices.size());
    Vertex(a, n, color, glow);
    Vertex(b, n, color, glow);
    Vertex(c, n, color, glow);
    g_.indices.insert(g_.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 outward,
                       float glow) {
    // Crossing the diagonals uses all four corners, which must be given in order around the edge.
    Vector3 n = Vector3::Cross(c - a, d - b);
    if (n.sqrMagnitude() < 1e-14f) return;
    n = n.normalized();
    if (Vector3::Dot(n, outward) < 0) n = -n;
    const uint32_t base = static_cast<uint32_t>(g_.vertices.size());
    Vertex(a, n, color, glow);
    Vertex(b, n, color, glow);
    Vertex(c, n, color, glow);
    Vertex(d, n, color, glow);
    g_.indices.insert(g_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Polygon(const std::vector<Vector3>& p, Color color, Vector3 outward, float glow) {
    // Five points give three triangles; fewer than three points give none.
    for (size_t i = 1; i + 1 < p.size(); ++i) Triangle(p[0], p[i], p[i + 1], color, outward, glow);
}

void MeshBuilder::Box(Vector3 c, Vector3 s, Color color, Quaternion r, float glow,
                      bool skipBottom) {
    const Vector3 h = s * 0.5f;
    // Maps a corner with coordinates of -1 or 1 to the box: scaled by half the size, then rotated,
    // then moved to the centre.
    auto at = [&](float x, float y, float z) { return c + r * Vector3{x * h.x, y * h.y, z * h.z}; };
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        // Tested before rotation, so the face left out is the bottom in the box's own axes.
        if (skipBottom && f.n.y < 0) continue;
        auto corner = [&](float a, float b) {
            Vector3 p = f.n + f.u * a + f.v * b;
            return at(p.x, p.y, p.z);
        };
        Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), color, r * f.n, glow);
    }
}

void MeshBuilder::Prism(Vector3 base, float r0, float r1, float height, int sides, Color color,
                        float glow, float turn) {
    const Vector3 top = base + Vector3{0, height, 0};
    std::vector<Vector3> cap;
    for (int i = 0; i < sides; ++i) {
        const float a0 = turn + 6.2831853f * i / sides, a1 = turn + 6.2831853f * (i + 1) / sides;
        Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        // The hint leans up when the prism narrows: radii 2 and 1 over height 2 add 0.5 in y. The
        // floor on height avoids dividing by zero.
        Vector3 out = (d0 + d1) * 0.5f + Vector3{0, (r0 - r1) / std::max(height, 0.01f), 0};
        // Below this radius the top is a single point, so the side is a triangle and no cap is
        // collected.
        if (r1 > 0.001f) {
            Quad(base + d0 * r0, base + d1 * r0, top + d1 * r1, top + d0 * r1, color, out, glow);
            cap.push_back(top + d0 * r1);
        } else {
            Triangle(base + d0 * r0, base + d1 * r0, top, color, out, glow);
        }
    }
    if (cap.size() >= 3) Polygon(cap, color, {0, 1, 0}, glow);
}

}  // namespace frontend

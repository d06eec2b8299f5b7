/*
 * Checks the generated shapes against one shared table, then the validator against meshes broken
 * on purpose. Each generator runs afresh in every test that walks the table, and its counts,
 * bounds, volume, normals and triangle winding must agree with the geometry. Separate tests cover
 * texture tiling, recalculated normals and a segment count that is too low.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/math/mathf.h"

using namespace engine;

namespace {

// Signed volume by the divergence theorem: positive only when every triangle
// is wound so Cross(b - a, c - a) points out of the solid.
float SignedVolume(const Mesh& m) {
    // Adds up the tetrahedra between the origin and each triangle, each a sixth of the triple
    // product. Parts outside the solid cancel out, so the origin need not lie inside. The sum is
    // kept in double to limit rounding.
    double v = 0.0;
    for (int t = 0; t < m.triangleCount(); ++t) {
        Vector3 a = m.vertices[m.triangles[3 * t]], b = m.vertices[m.triangles[3 * t + 1]],
                c = m.vertices[m.triangles[3 * t + 2]];
        v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// The counts are exact, so a generator that starts sharing or splitting vertices fails here even
// if the shape looks the same.
struct GeneratorCase {
    const char* name;
    std::function<Mesh()> make;
    int vertices;
    int triangles;
    float volume;  // 0 for open surfaces
    Bounds bounds;
};

// Twelve-sided prism: area of the polygon is (n / 2) r² sin(2π / n).
const float kCylinderVolume = 6.0f * 0.25f * std::sin(2.0f * Mathf::PI / 12.0f) * 2.0f;

// The box has 6 faces with 4 corners of their own, so 24 vertices. The plane of 2 by 3 cells has 3
// × 4 vertices and 2 × 3 × 2 triangles, and the strip of 10 segments has 11 rows of 2. The ramp
// has three quads and two triangular ends: 12 + 6 vertices, 6 + 2 triangles.
const GeneratorCase kGenerators[] = {
    {"box",
     [] {
         return Mesh::Box({2, 3, 4});
     },
     24,
     12,
     24.0f,
     {{-1, -1.5f, -2}, {1, 1.5f, 2}}},
    // 2 × 13 side vertices (seam doubled) + 2 caps × 12 triangles × 3 vertices.
    {"cylinder",
     [] { return Mesh::Cylinder(0.5f, 2.0f, 12); },
     98,
     48,
     kCylinderVolume,
     {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}},
    {"plane", [] { return Mesh::Plane(4, 6, 2, 3); }, 12, 12, 0.0f, {{-2, 0, -3}, {2, 0, 3}}},
    {"road strip",
     [] { return Mesh::Strip(5, 100, 10); },
     22,
     20,
     0.0f,
     {{-2.5f, 0, 0}, {2.5f, 0, 100}}},
    {"ramp",
     [] { return Mesh::Ramp(4, 6, 1.5f); },
     18,
     8,
     4 * 6 * 1.5f / 2,
     {{-2, 0, 0}, {2, 1.5f, 6}}},
};

TEST(MeshGenerators, CountsBoundsAndVolumeMatchTheShape) {
    for (const auto& c : kGenerators) {
        SCOPED_TRACE(c.name);
        Mesh m = c.make();
        // An empty string means the mesh is consistent. It comes first because the later checks
        // index through the triangles.
        EXPECT_EQ(m.Validate(), "");
        EXPECT_EQ(m.vertexCount(), c.vertices);
        EXPECT_EQ(m.triangleCount(), c.triangles);
        EXPECT_EQ(m.bounds().min, c.bounds.min);
        EXPECT_EQ(m.bounds().max, c.bounds.max);
        // An open surface encloses nothing, so it has no volume to compare. For the solids the
        // tolerance is relative: 0.024 for the box of 24.
        if (c.volume > 0.0f) {
            EXPECT_NEAR(SignedVolume(m), c.volume, 1e-3f * c.volume);
        }
    }
}

TEST(MeshGenerators, WindingAgreesWithUnitNormals) {
    for (const auto& c : kGenerators) {
        SCOPED_TRACE(c.name);
        Mesh m = c.make();
        for (Vector3 n : m.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-5f);
        for (int t = 0; t < m.triangleCount(); ++t) {
            int ia = m.triangles[3 * t], ib = m.triangles[3 * t + 1], ic = m.triangles[3 * t + 2];
            Vector3 face =
                Vector3::Cross(m.vertices[ib] - m.vertices[ia], m.vertices[ic] - m.vertices[ia])
                    .normalized();
            // Above 0.5 means less than 60 degrees apart. That leaves room for smooth normals,
            // which on a twelve-sided cylinder lean 15 degrees from the flat face, but catches a
            // triangle wound the wrong way.
            for (int i : {ia, ib, ic})
                EXPECT_GT(Vector3::Dot(face, m.normals[i]), 0.5f)
                    << "triangle " << t << " vertex " << i;
        }
    }
}

TEST(MeshGenerators, FlatSurfacesFaceUpAndUvsTileTheRoad) {
    Mesh plane = Mesh::Plane(1, 1);
    for (Vector3 n : plane.normals) EXPECT_EQ(n, Vector3::up());
    // A 5 m wide, 100 m long strip repeats a square texture 20 times along its length.
    Mesh strip = Mesh::Strip(5, 100, 4);
    float vMax = 0.0f;
    for (Vector2 uv : strip.uv) vMax = std::fmax(vMax, uv.y);
    EXPECT_NEAR(vMax, 20.0f, 1e-4f);
}

TEST(MeshGenerators, RecalculatedNormalsOfFlatFacesMatchTheGenerated) {
    Mesh box = Mesh::Box({1, 2, 3});
    // Copied first, because RecalculateNormals overwrites the normals in place. The two can match
    // exactly only because faces share no vertices; shared corners would get a blend of their
    // faces.
    std::vector<Vector3> generated = box.normals;
    box.RecalculateNormals();
    for (size_t i = 0; i < generated.size(); ++i) EXPECT_EQ(box.normals[i], generated[i]) << i;
}

TEST(MeshGenerators, TooFewCylinderSegmentsAreRaisedWithAnError) {
    LogCapture log;
    Mesh m = Mesh::Cylinder(1, 1, 2);
    // Two segments are raised to 3: 3 × 2 side triangles and 2 caps of 3 make 12.
    EXPECT_EQ(m.triangleCount(), 12);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "segments"));
}

TEST(MeshValidate, NamesWhatIsInconsistent) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> breakIt;
        const char* mentions;
    };
    const Case cases[] = {
        {"index past the end", [](Mesh& m) { m.triangles[5] = 99; }, "index 5 is 99"},
        {"negative index", [](Mesh& m) { m.triangles[0] = -1; }, "index 0 is -1"},
        {"partial triangle", [](Mesh& m) { m.triangles.push_back(0); }, "multiple of 3"},
        {"normals short", [](Mesh& m) { m.normals.pop_back(); }, "normals"},
        {"uvs short", [](Mesh& m) { m.uv.pop_back(); }, "uvs"},
    };
    for (const auto& c : cases) {
        // A fresh box for each case, so that only one fault is present. It has 24 vertices and 36
        // indices, which puts 99 out of range and makes one more index an incomplete triangle.
        Mesh m = Mesh::Box({1, 1, 1});
        c.breakIt(m);
        EXPECT_NE(m.Validate().find(c.mentions), std::string::npos)
            << c.name << ": " << m.Validate();
    }
}

}  // namespace

#include "content/road_mesh.h"

#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "content_fixture.h"

using namespace content;
using engine::Vector3;

namespace {

// The level builder's end-of-road scan: a running maximum z from 0, every
// vertex at or beyond it a candidate; among the candidates at the final
// maximum the greatest y.
Vector3 ScanRoadEnd(const std::vector<Vector3>& vertices) {
    float zmax = 0.0f, x = 0.0f, y = 0.0f;
    std::vector<Vector3> candidates;
    for (const Vector3& v : vertices)
        if (v.z >= zmax) {
            zmax = v.z;
            x = v.x;
            y = v.y;
            candidates.push_back(v);
        }
    for (const Vector3& c : candidates)
        if (c.z == zmax && c.y > y) y = c.y;
    return {x, y, zmax};
}

RoadPiece HillyPiece() {
    RoadPiece p;
    p.surface = {{100, 4.6f, 0, 0.5f},
                 {35, 4.6f, 2.0f, 0.5f},
                 {35, 4.6f, -2.0f, 0.5f},
                 {60, 4.6f, 1.5f, 0.5f}};
    p.finishRamp.blocks = {{0, 16, 1}, {16, 16, 2}, {32, 16, 3}};
    return p;
}

TEST(RoadMeshTest, TheEndScanFindsTheTopOfTheRoadsEnd) {
    RoadPiece p = HillyPiece();
    RoadMesh mesh = BuildRoadMesh(p);
    Vector3 end = ScanRoadEnd(mesh.vertices);
    EXPECT_FLOAT_EQ(end.z, 230.0f);
    EXPECT_FLOAT_EQ(end.y, 1.5f);  // the top, not the slab's bottom
    EXPECT_EQ(end.z, RoadEndPoint(p).z);
    EXPECT_EQ(end.y, RoadEndPoint(p).y);
    EXPECT_FLOAT_EQ(RoadLength(p), 230.0f);
    // The ramp is a mesh of its own: it never moves the finish.
    RoadMesh ramp = BuildFinishRampMesh(p);
    EXPECT_GT(ScanRoadEnd(ramp.vertices).z, end.z);
}

TEST(RoadMeshTest, EveryTriangleFacesOutOfItsSlab) {
    RoadMesh mesh = BuildRoadMesh(HillyPiece());
    ASSERT_EQ(mesh.vertices.size(), 4u * 8u);
    ASSERT_EQ(mesh.triangles.size(), 4u * 36u);
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const int slab = mesh.triangles[t] / 8;
        Vector3 centre;
        for (int k = 0; k < 8; ++k) centre += mesh.vertices[slab * 8 + k] / 8.0f;
        Vector3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
                c = mesh.vertices[mesh.triangles[t + 2]];
        Vector3 normal = Vector3::Cross(b - a, c - a);
        EXPECT_GT(Vector3::Dot(normal, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t / 3;
    }
}

TEST(RoadMeshTest, SurfaceHeightAndFinishBlocksFollowTheRamps) {
    RoadPiece p = HillyPiece();
    EXPECT_FLOAT_EQ(RoadSurfaceHeight(p, 50), 0.0f);
    EXPECT_FLOAT_EQ(RoadSurfaceHeight(p, 117.5f), 1.0f);  // half way up the 2 m hill
    EXPECT_FLOAT_EQ(RoadSurfaceHeight(p, 135), 2.0f);
    EXPECT_FLOAT_EQ(RoadSurfaceHeight(p, 500), 1.5f);  // past the end: the end height
    Vector3 first = FinishBlockCentre(p, 0), last = FinishBlockCentre(p, 2);
    EXPECT_FLOAT_EQ(first.z, 238.0f);
    EXPECT_FLOAT_EQ(first.y, 1.5f + 3.0f * 8 / 48 + kFinishBlockHeight / 2);
    EXPECT_GT(last.y, first.y);
    EXPECT_FLOAT_EQ(FinishBlockSize(p, 1).z, 16.0f);
}

// The content's pieces all end on a flat stretch at least 10 m long, so the
// finish line's look-back ray finds no road of the piece in its way.
TEST(RoadMeshTest, ShippedPiecesEndOnTheFlat) {
    ContentLoad load = LoadContent(content_test::ShippedAssets());
    ASSERT_TRUE(load.ok());
    const LevelAssetCreate& l = load.content.levelData;
    for (const auto* list : {&l.roadPrefabs, &l.RoadTransformWheelPrefabs, &l.DragRoadPrefabs,
                             &l.BonusRoads, &l.OnTheRunRoads, &l.eventRoadPrefabs})
        for (const RoadPiece& p : *list) {
            const RoadSegment& last = p.surface.back();
            EXPECT_EQ(last.height, 0.0f) << p.name;
            EXPECT_GE(last.length, 10.0f) << p.name;
        }
}

}  // namespace

#pragma once
// Geometry generated from a road piece: the road mesh (the piece's own mesh,
// the one the finish is found on), the finish ramp's mesh (a child object of
// the piece, so it never counts as the road's end) and the places of the
// finish blocks. All local to the piece.
#include <vector>

#include "content/road_piece.h"
#include "engine/math/vector3.h"

namespace content {

// Triangles wind clockwise seen from outside (front faces, as the content's
// left-handed axes expect): three indices per triangle.
struct RoadMesh {
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
};

inline constexpr float kFinishBlockHeight = 2.0f;  // m, trigger volume above the ramp

// One closed slab per segment, starting at `start`. Per segment the vertices
// run: start edge then end edge, each bottom-left, bottom-right, top-left,
// top-right; so the last vertex at the greatest z is the top of the road's end.
RoadMesh BuildRoadMesh(const std::vector<RoadSegment>& segments, engine::Vector3 start = {});

// The piece's road mesh.
RoadMesh BuildRoadMesh(const RoadPiece& piece);

// The finish ramp as one slab rising from the road's end.
RoadMesh BuildFinishRampMesh(const RoadPiece& piece);

// Length of the road surface along z: the depth of the piece's bounds, which
// the key and coin spawners scatter over.
float RoadLength(const RoadPiece& piece);

// Top centre of the road's end: (0, end height, length).
engine::Vector3 RoadEndPoint(const RoadPiece& piece);

// Height of the road surface at local z (clamped to the road's ends).
float RoadSurfaceHeight(const RoadPiece& piece, float z);

// Centre and size of the trigger box of finish block `index`.
engine::Vector3 FinishBlockCentre(const RoadPiece& piece, int index);
engine::Vector3 FinishBlockSize(const RoadPiece& piece, int index);

}  // namespace content

/*
 * Turns a road piece's segments into closed slabs of triangles, and works out heights, lengths and
 * finish block boxes from the same numbers. The road mesh and the finish ramp share one slab
 * builder; the ramp starts at the road's end point, which is the sum of the segment lengths and
 * rises. The block centres use that point too, so ramp and triggers stay aligned. Nothing is
 * cached: a changed piece needs its mesh built again.
 */
#include "content/road_mesh.h"

#include <cassert>

namespace content {

namespace {

// a, b, c, d clockwise seen from outside.
void Quad(std::vector<int>& tris, int a, int b, int c, int d) {
    // The quad is cut along a to c, and both halves keep the corner order, so they face the same
    // way.
    tris.insert(tris.end(), {a, b, c, a, c, d});
}

void AddSlab(RoadMesh& mesh, engine::Vector3 from, float length, float width, float rise,
             float thickness) {
    // Taken before the new vertices go in, so indices count from this slab's first corner: 0 for
    // the first slab, 8 for the second.
    const int base = static_cast<int>(mesh.vertices.size());
    const float half = width * 0.5f;
    const float z0 = from.z, z1 = from.z + length;
    const float y0 = from.y, y1 = from.y + rise;
    const float x = from.x;
    // 0..3 start edge, 4..7 end edge: bottom-left, bottom-right, top-left, top-right.
    mesh.vertices.insert(mesh.vertices.end(), {
                                                  {x - half, y0 - thickness, z0},
                                                  {x + half, y0 - thickness, z0},
                                                  {x - half, y0, z0},
                                                  {x + half, y0, z0},
                                                  {x - half, y1 - thickness, z1},
                                                  {x + half, y1 - thickness, z1},
                                                  {x - half, y1, z1},
                                                  {x + half, y1, z1},
                                              });
    // The order must match the vertices inserted above, as these values are offsets from base.
    enum { BLs, BRs, TLs, TRs, BLe, BRe, TLe, TRe };
    auto& t = mesh.triangles;
    Quad(t, base + TLs, base + TLe, base + TRe, base + TRs);  // top
    Quad(t, base + BRs, base + BRe, base + BLe, base + BLs);  // bottom
    Quad(t, base + BLe, base + TLe, base + TLs, base + BLs);  // left
    Quad(t, base + BRs, base + TRs, base + TRe, base + BRe);  // right
    Quad(t, base + BLs, base + TLs, base + TRs, base + BRs);  // start cap
    Quad(t, base + BRe, base + TRe, base + TLe, base + BLe);  // end cap
}

}  // namespace

RoadMesh BuildRoadMesh(const std::vector<RoadSegment>& segments, engine::Vector3 start) {
    RoadMesh mesh;
    engine::Vector3 at = start;
    for (const RoadSegment& s : segments) {
        AddSlab(mesh, at, s.length, s.width, s.height, s.thickness);
        // The next slab starts at this one's end edge. From the origin, a flat 100 m segment
        // followed by 20 m rising 2 m ends at z 120, y 2.
        at.z += s.length;
        at.y += s.height;
    }
    return mesh;
}

RoadMesh BuildRoadMesh(const RoadPiece& piece) {
    return BuildRoadMesh(piece.surface);
}

RoadMesh BuildFinishRampMesh(const RoadPiece& piece) {
    RoadMesh mesh;
    const FinishRamp& ramp = piece.finishRamp;
    // The ramp continues the last segment's thickness so their undersides meet; without a surface
    // it uses the default of a segment.
    const float thickness = piece.surface.empty() ? 0.5f : piece.surface.back().thickness;
    AddSlab(mesh, RoadEndPoint(piece), ramp.length, ramp.width, ramp.height, thickness);
    return mesh;
}

float RoadLength(const RoadPiece& piece) {
    float length = 0.0f;
    for (const RoadSegment& s : piece.surface) length += s.length;
    return length;
}

engine::Vector3 RoadEndPoint(const RoadPiece& piece) {
    float y = 0.0f;
    for (const RoadSegment& s : piece.surface) y += s.height;
    return {0.0f, y, RoadLength(piece)};
}

float RoadSurfaceHeight(const RoadPiece& piece, float z) {
    float z0 = 0.0f, y0 = 0.0f;
    for (const RoadSegment& s : piece.surface) {
        // A z on a joint belongs to the earlier segment. With 100 m flat, then 20 m rising 2 m, z
        // 110 gives t 0.5 and height 1. A z before the start has its t raised to 0, one past the
        // end leaves the loop with the final height, and a zero length avoids the division.
        if (z <= z0 + s.length) {
            float t = s.length > 0.0f ? (z - z0) / s.length : 1.0f;
            return y0 + s.height * (t < 0.0f ? 0.0f : t);
        }
        z0 += s.length;
        y0 += s.height;
    }
    return y0;
}

engine::Vector3 FinishBlockCentre(const RoadPiece& piece, int index) {
    // The check disappears in builds with NDEBUG, so callers must keep the index in range
    // themselves.
    assert(index >= 0 && index < static_cast<int>(piece.finishRamp.blocks.size()) &&
           "finish block index out of range");
    const FinishRamp& ramp = piece.finishRamp;
    const FinishBlockRecord& block = ramp.blocks[index];
    const engine::Vector3 foot = RoadEndPoint(piece);
    // On a ramp 48 m long and 3 m high, a block from 8 m with length 8 has its middle at 12 m,
    // where the ramp has risen 0.75 m. Half the box height is added so the box's bottom centre
    // rests on the slope.
    const float along = block.start + block.length * 0.5f;
    const float rise = ramp.length > 0.0f ? ramp.height * along / ramp.length : 0.0f;
    return {0.0f, foot.y + rise + kFinishBlockHeight * 0.5f, foot.z + along};
}

engine::Vector3 FinishBlockSize(const RoadPiece& piece, int index) {
    assert(index >= 0 && index < static_cast<int>(piece.finishRamp.blocks.size()) &&
           "finish block index out of range");
    // The length runs along z, not along the slope, matching how the centre is placed.
    return {piece.finishRamp.width, kFinishBlockHeight, piece.finishRamp.blocks[index].length};
}

}  // namespace content

/*
 * Reads one road piece from its JSON object, passing nested readers down to the surface, ramp,
 * traps, spawners, stretches and barriers. It copies values and does no geometry; meshes and
 * heights are worked out later from these fields.
 */
#include "content/road_piece.h"

#include "content/json_reader.h"

namespace content {

void ReadRoadPiece(JsonReader& r, RoadPiece& piece) {
    piece.source = r.file() + ": " + r.Where("");
    r.Read("name", piece.name);
    r.Read("rotation", piece.rotation);
    // Array order is the order along the road, because a segment has no position of its own and
    // starts where the one before it ended.
    r.Objects("surface", piece.surface, [](JsonReader& s, RoadSegment& seg) {
        s.Read("length", seg.length);
        s.Read("width", seg.width);
        s.Read("height", seg.height);
        s.Read("thickness", seg.thickness);
    });
    r.Object("finishRamp", [&](JsonReader& f) {
        f.Read("length", piece.finishRamp.length);
        f.Read("width", piece.finishRamp.width);
        f.Read("height", piece.finishRamp.height);
        // A block's place in this array is the index by which its trigger box is later looked up.
        f.Objects("blocks", piece.finishRamp.blocks, [](JsonReader& b, FinishBlockRecord& block) {
            b.Read("start", block.start);
            b.Read("length", block.length);
            b.Read("factor", block.factor);
        });
    });
    r.Objects("traps", piece.traps, [](JsonReader& t, TrapRecord& trap) {
        t.Read("name", trap.name);
        t.Read("position", trap.position);
        t.Read("newer", trap.newer);
        t.Read("armedSeconds", trap.armedSeconds);
        t.Read("safeSeconds", trap.safeSeconds);
        t.Read("phaseSeconds", trap.phaseSeconds);
    });
    // The spawner's pickup field is left alone here, because the named pickup may be in a file not
    // yet read.
    r.Objects("spawners", piece.spawners, [](JsonReader& s, PickupSpawnerRecord& spawner) {
        s.Read("kind", spawner.kind);
        s.Read("prefab", spawner.prefab);
        s.Read("position", spawner.position);
    });
    r.Objects("stretches", piece.stretches, [](JsonReader& s, TerrainStretch& stretch) {
        s.Read("tag", stretch.tag);
        s.Read("zStart", stretch.zStart);
        s.Read("zEnd", stretch.zEnd);
    });
    r.Objects("barriers", piece.barriers, [](JsonReader& b, BarrierRecord& barrier) {
        b.Read("tag", barrier.tag);
        b.Read("position", barrier.position);
        b.Read("size", barrier.size);
    });
}

}  // namespace content

#pragma once
// Turns a road piece record into the objects of one lane: the road surface
// (its mesh, and its solid: a box for each level slab, the slab's triangles
// for each ramp; tagged "Road"), the finish ramp with its finish blocks
// (triggers tagged "FinishBlock" carrying their factor) and confetti, and the
// markers of the traps, pickup spawners, terrain stretches and barriers that
// the hazard and pickup code brings to life.
#include <memory>

#include "content/road_piece.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine

// Geometry of one piece, built once and shared by all its lanes.
struct RoadGeometry {
    std::shared_ptr<engine::Mesh> road;
    std::shared_ptr<engine::Mesh> ramp;
    static RoadGeometry Of(const content::RoadPiece& piece);
};

class RoadBuilder {
  public:
    // One lane of `piece` as a child of `parent`, at world `position` with the
    // piece's rotation. The road object is named after the piece; its first
    // component mesh is the road surface, so the finish is found on it.
    static engine::GameObject* Build(const content::RoadPiece& piece, const RoadGeometry& geometry,
                                     std::shared_ptr<engine::Material> material,
                                     engine::GameObject* parent, engine::Vector3 position);
};

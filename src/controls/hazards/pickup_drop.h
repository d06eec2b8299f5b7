#pragma once
// What the key and coin spawners share: the lane test, the road bounds they
// scatter over, and the pickup object they drop. A dropped pickup is built
// from its record (a generated coin or key shape with the record's tag) with
// a rigid body that falls until it lands on the road (keyCollisonControl).
#include "content/pickup_record.h"
#include "content/road_piece.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class PickupDrop {
  public:
    // A new pickup from `record` at world `position`, unrotated, falling.
    static engine::GameObject* Drop(const content::PickupRecord& record, engine::Vector3 position);

    // Only lane 0 carries pickups: the road piece's position must equal `firstRoadPos`
    // component by component, with no tolerance, so the rivals' copies do nothing.
    static bool OnPlayerLane(const engine::Transform* roadPiece, engine::Vector3 firstRoadPos);

    // The road piece a spawner sits on: the spawner's marker is its child.
    static engine::Transform* RoadOf(const engine::Transform* spawner);

    // Size of the bounds of the road mesh of a road piece object; zero, with
    // an error line, when it has none.
    static engine::Vector3 RoadBoundsSize(const engine::Transform* roadPiece);
    // The same for a road piece record (as its road object would have it).
    static engine::Vector3 RoadBoundsSize(const content::RoadPiece& piece);
};

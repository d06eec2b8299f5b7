#pragma once
// The real race scene (see ../race/race_fixture.h) plus what the hazard and
// pickup tests look for: the traps of a lane, pickups by tag, the analytics
// event names, and a hand-made road piece to put a spawner on.
#include <memory>
#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "content/road_mesh.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"

namespace hazards_test {

using engine::GameObject;

class HazardsFixture : public race_test::RaceFixture {
  protected:
    // Trap objects of a lane, active or not, in road order.
    static std::vector<GameObject*> Traps(GameObject* lane) {
        std::vector<GameObject*> out;
        for (engine::Transform* t : lane->transform()->children())
            if (t->gameObject()->CompareTag("Traps")) out.push_back(t->gameObject());
        return out;
    }

    static int CountTagged(const char* tag) {
        return static_cast<int>(GameObject::FindGameObjectsWithTag(tag).size());
    }

    // Names of the analytics events recorded since the last call.
    static std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (const OutboxRecord& r : Orvex::DrainRecorded())
            if (r.kind == "event") out.push_back(r.name);
        return out;
    }

    // A road piece object of `piece` at world `position` (tag "Road", its road
    // mesh), with an empty spawner marker child named `kind`.
    static GameObject* HandMadeRoad(const content::RoadPiece& piece, engine::Vector3 position,
                                    const std::string& kind, GameObject** marker) {
        GameObject* road = GameObject::Create(piece.name + " (test)");
        road->tag = "Road";
        road->transform()->SetPosition(position);
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = content::BuildRoadMesh(piece).vertices;
        road->AddComponent<engine::MeshFilter>()->mesh = mesh;
        *marker = GameObject::Create(kind, road);
        return road;
    }
};

}  // namespace hazards_test

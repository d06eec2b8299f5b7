#pragma once
// The game's own race scene for a benchmark: a fresh in-memory profile on a
// level, the outbox in memory, the race scene registered in a world.
#include <cmath>
#include <vector>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/store/profile_store.h"
#include "publisher/orvex.h"
#include "scenes/race_scene.h"

namespace bench {

struct RaceWorld {
    explicit RaceWorld(int level) : level(level) {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        engine::AppStatics::ResetAll();
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        GameManager::ResetStatics();
        Orvex::Start(OrvexOptions{});
        world.AddScene("race", BuildRaceScene);
    }
    ~RaceWorld() {
        Orvex::Stop();
        engine::AppStatics::ResetAll();
        engine::Store::Install(nullptr);
    }
    // The scene loaded and its first frame run: the level stands in BeforeStart.
    void Load() {
        engine::Random::InitState(6);
        GameManager::SetLevel(level);
        world.LoadSceneNow(0);
        world.Frame(1.0 / 60.0);
    }
    // Every triangle of the loaded scene's mesh colliders (the road), in world space.
    std::vector<engine::Vector3> RoadTriangles() const {
        std::vector<engine::Vector3> out;
        for (engine::GameObject* root : world.roots())
            for (engine::MeshCollider* mc : root->GetComponentsInChildren<engine::MeshCollider>()) {
                const engine::Transform* t = mc->gameObject()->transform();
                for (int index : mc->triangles())
                    out.push_back(t->TransformPoint(mc->vertices()[static_cast<size_t>(index)]));
            }
        return out;
    }
    // A solid box of the loaded scene's road (its level slabs), in world space.
    struct RoadBox {
        engine::Vector3 centre;
        engine::Vector3 halfExtents;  // m, along the box's own axes
        engine::Quaternion rotation;
    };
    // The solid boxes on the objects tagged "Road": with RoadTriangles, the
    // road the race's cars drive on.
    std::vector<RoadBox> RoadBoxes() const {
        std::vector<RoadBox> out;
        for (engine::GameObject* root : world.roots())
            for (engine::BoxCollider* box : root->GetComponentsInChildren<engine::BoxCollider>()) {
                if (box->isTrigger() || !box->gameObject()->CompareTag("Road")) continue;
                const engine::Transform* t = box->gameObject()->transform();
                const engine::Vector3 s = t->lossyScale();
                const engine::Vector3 size = box->size();
                out.push_back({t->TransformPoint(box->center()),
                               {std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f,
                                std::abs(size.z * s.z) * 0.5f},
                               t->rotation()});
            }
        return out;
    }
    int level;
    engine::World world;
};

}  // namespace bench

#pragma once
// The game's own race scene for a benchmark: a fresh in-memory profile on a
// level, the outbox in memory, the race scene registered in a world.
#include <vector>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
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
    int level;
    engine::World world;
};

}  // namespace bench

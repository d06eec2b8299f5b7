/*
 * Sets the special car's road, fog and sky every frame while InCharge holds, and switches the
 * camera's sky off for any other car. Once InCharge is false nothing is touched, and nothing is
 * put back here either.
 */
#include "garage/car33_sky.h"

#include "content/map_pool_asset_create.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"
#include "engine/resources/resources.h"
#include "garage/environment_scene.h"
#include "outcome/outcome_calls.h"
#include "race/game_state.h"
#include "race/level_manager.h"
#include "race/race_content.h"
#include "race/race_modes.h"

void SpecialSkybox::Awake() {
    // A pool wired in the scene is kept; the race's own is loaded only when there is none.
    if (mapPool) return;
    try {
        mapPool = engine::Resources::Load<content::MapPoolAssetCreate>(RaceContent::kMapPoolPath);
    } catch (const engine::ResourceError&) {
        // The race reports a missing map pool; without one this look has no road to give.
    }
}

bool SpecialSkybox::InCharge() {
    const RemoteConfigManager& rc = outcome::Remote();
    return (rc.specialEventOn || rc.keeptospecialCar) && !RaceModes::DragActivation &&
           !rc.enviromentactvation && LevelManager::gameState == GameState::BeforeStart;
}

void SpecialSkybox::Update() {
    if (!InCharge() || !Skybox) return;
    // For other cars only the sky is switched off; fog and road keep their present values.
    if (GameManager::SelectedCarIndex() != EnvironmentScene::kSpecialCar) {
        Skybox->SetEnabled(false);
        return;
    }
    LevelManager* level = LevelManager::instance;
    // Index 4 needs a pool of at least five roads. Without one, or without a level, the road is
    // left alone but fog and sky are still set.
    if (level && level->roadMaterial && mapPool &&
        kRoadTexture < static_cast<int>(mapPool->roadTextures.size()))
        level->roadMaterial->SetMainTexture(mapPool->roadTextures[kRoadTexture].path);
    engine::RenderSettings::fogColor = FogColor;
    Skybox->material = SkyboxMAt;
    Skybox->SetEnabled(true);
}

/*
 * Puts an environment's look on screen and answers which environments are unlocked. Apply hands
 * the whole change to EnvironmentLook, while ShowCountrySky swaps only the sky material. Both fall
 * back on the current LevelManager for a sky or map pool the caller leaves null. The unlock state
 * itself is kept by GameManager.
 */
#include "garage/environment_scene.h"

#include "content/content_indexing.h"
#include "content/map_pool_asset_create.h"
#include "core/game_manager.h"
#include "engine/core/log.h"
#include "engine/render/skybox.h"
#include "garage/snow_trail_activation.h"
#include "race/environment_look.h"
#include "race/level_manager.h"

bool EnvironmentScene::Apply(int index, engine::Skybox* cameraSky,
                             const content::MapPoolAssetCreate* mapPool) {
    LevelManager* level = LevelManager::instance;
    EnvironmentLook::Targets targets;
    // An explicit argument wins over the level's own object; with neither, the target stays null
    // and EnvironmentLook::Apply receives it that way.
    targets.mapPool = mapPool ? mapPool : (level ? level->mapPool.get() : nullptr);
    targets.road = level ? level->roadMaterial.get() : nullptr;
    targets.cameraSky = cameraSky ? cameraSky : (level ? level->skybox : nullptr);
    const bool applied = EnvironmentLook::Apply(index, GameManager::Level(), targets);
    // Runs whether or not the look was applied, so the trail is re-evaluated on failure too.
    if (SnowTrialActivation::instance) SnowTrialActivation::instance->TrailActive();
    return applied;
}

bool EnvironmentScene::ShowCountrySky(int index, engine::Skybox* cameraSky,
                                      const content::MapPoolAssetCreate* mapPool) {
    LevelManager* level = LevelManager::instance;
    if (!mapPool && level) mapPool = level->mapPool.get();
    if (!cameraSky && level) cameraSky = level->skybox;
    const int entry = content::CountryMaterialIndex(index);
    // `entry` is used as a subscript only after the index range and the pool's size have been
    // checked. On failure the camera keeps its present sky.
    if (!mapPool || !cameraSky || index < 1 || index > content::kCountryCount ||
        entry >= static_cast<int>(mapPool->CountryMaterial.size())) {
        engine::Log::Error("ENVIRONMENT", "no country sky to show for environment {}", index);
        return false;
    }
    // The sky is off during the swap and on afterwards, even if it was disabled before the call.
    cameraSky->SetEnabled(false);
    cameraSky->material = EnvironmentLook::SkyMaterialOf(mapPool->CountryMaterial[entry]);
    cameraSky->SetEnabled(true);
    return true;
}

bool EnvironmentScene::IsUnlocked(int index) {
    return index == 0 || GameManager::IsSkyboxUnlocked(index);
}

void EnvironmentScene::Unlock(int index) {
    GameManager::SetSkyboxUnlocked(index);
}

const char* EnvironmentScene::SelectionEvent(int index) {
    static constexpr const char* kEvents[] = {"default_environment",   "HalloweenMode_environment",
                                              "London_environment",    "LA_environment",
                                              "Dystopian_environment", "UnderWater_environment",
                                              "Paris_environment",     "SpaceMode_environment",
                                              "WaveMode_environment",  "Christmas_environment"};
    // The table must hold one name for each index from 0 to kWinter, ten in all; other indices
    // give an empty string.
    return index >= 0 && index <= kWinter ? kEvents[index] : "";
}

std::vector<int> EnvironmentScene::Locked(bool winterEventOn) {
    std::vector<int> locked;
    // Ascending order matters: the popup takes the last element as the highest locked environment.
    for (int i = 1; i <= kWinter; ++i)
        if (!IsUnlocked(i) && (i != kWinter || winterEventOn)) locked.push_back(i);
    return locked;
}

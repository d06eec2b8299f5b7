/*
 * Sets the road texture, fog and sky of a race. Apply checks the index and the map pool before it
 * changes anything, then sets fog and road, and finally the sky: index 0 uses the scene's skybox,
 * a country the camera's own. Its results land in the global RenderSettings, the target road
 * material and a GameManager flag, so they stay until something writes them again.
 */
#include "race/environment_look.h"

#include <string>

#include "content/content_indexing.h"
#include "content/map_pool_asset_create.h"
#include "core/game_manager.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"
#include "engine/resources/resources.h"

std::shared_ptr<engine::Material> EnvironmentLook::SkyMaterialOf(const content::SkyMaterial& sky) {
    // A new material for each call, so recolouring one sky leaves the pool's record and earlier
    // skies alone.
    auto m = std::make_shared<engine::Material>("Skybox/Gradient");
    m->name = sky.name;
    m->SetColor("_Color1", sky.color1);
    m->SetColor("_Color2", sky.color2);
    return m;
}

std::string EnvironmentLook::RandomGroupRoad(int level, const content::MapPoolAssetCreate& pool) {
    if (pool.skyboxMaterials.empty()) return {};
    const int g = content::EnvironmentGroup(level, static_cast<int>(pool.skyboxMaterials.size()));
    // The random draw chooses between a group's two variants, so the same level can get a
    // different road on another call.
    const int texture = content::RoadTextureIndex(g, engine::Random::Range(0, 2) == 1);
    // An empty result means no texture, and Apply then leaves the road as it is.
    if (texture < 0 || texture >= static_cast<int>(pool.roadTextures.size())) return {};
    return pool.roadTextures[texture].path;
}

bool EnvironmentLook::Apply(int index, int level, const Targets& t) {
    // The upper bound is included: 0 is the plain environment, and countries run from 1 to
    // kCountryCount.
    if (index < 0 || index > content::kCountryCount) {
        engine::Log::Error("ENVIRONMENT", "environment {} is not one of 0..{}", index,
                           content::kCountryCount);
        return false;
    }
    if (!t.mapPool || t.mapPool->skyboxMaterials.empty()) {
        engine::Log::Error("ENVIRONMENT", "environment {}: the map pool has no skies", index);
        return false;
    }
    const content::MapPoolAssetCreate& pool = *t.mapPool;
    const int entry = content::CountryMaterialIndex(index);
    // Index 0 is exempt because it never reads its CountryMaterial entry.
    if (index != 0 && entry >= static_cast<int>(pool.CountryMaterial.size())) {
        engine::Log::Error("ENVIRONMENT",
                           "environment {} needs CountryMaterial entry {}, the pool has {}", index,
                           entry, pool.CountryMaterial.size());
        return false;
    }
    // RandomGroupRoad derives its group from the same level and sky count, so sky, fog and road
    // belong together.
    const int g = content::EnvironmentGroup(level, static_cast<int>(pool.skyboxMaterials.size()));
    engine::RenderSettings::fog = true;
    if (index == 9) {
        if (t.road && !pool.SpecialRoadMAT.empty())
            t.road->SetMainTexture(pool.SpecialRoadMAT[0].path);
        engine::RenderSettings::fogColor = pool.ChristmasFog;
        GameManager::SetChrsimasTrailActive(1);
    } else {
        const std::string road = RandomGroupRoad(level, pool);
        if (t.road && !road.empty()) t.road->SetMainTexture(road);
        // Cleared for every index but 9, so the flag does not carry over from an earlier
        // environment.
        GameManager::SetChrsimasTrailActive(0);
    }
    if (index == 0) {
        if (t.chaseSky) {
            // This branch sets no fog colour; the one already in RenderSettings stays.
            engine::RenderSettings::skybox =
                engine::Resources::Load<engine::Material>("Skybox/SkyboxOntheRun");
        } else {
            engine::RenderSettings::skybox = SkyMaterialOf(pool.skyboxMaterials[g]);
            // The fog list may be shorter than the sky list; a group beyond its end keeps the
            // current colour.
            if (g < static_cast<int>(pool.fogColors.size()))
                engine::RenderSettings::fogColor = pool.fogColors[g];
        }
        // A country sky left on from before would cover the scene's skybox.
        if (t.cameraSky) t.cameraSky->SetEnabled(false);
        return true;
    }
    // A country: the camera draws the country's sky over the scene's.
    if (!t.cameraSky) {
        // Fog, road and flag are already set here, so false does not mean that nothing changed.
        engine::Log::Error("ENVIRONMENT", "environment {}: the camera has no sky of its own",
                           index);
        return false;
    }
    t.cameraSky->material = SkyMaterialOf(pool.CountryMaterial[entry]);
    t.cameraSky->SetEnabled(true);
    return true;
}

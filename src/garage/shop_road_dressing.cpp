/*
 * Derives one environment index from the player's level and uses it for both road texture and fog,
 * so the two match.
 */
#include "garage/shop_road_dressing.h"

#include "content/content_indexing.h"
#include "content/map_pool_asset_create.h"
#include "core/game_manager.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "garage/shop_rules.h"

void RedressRoadForShopSelection(const content::MapPoolAssetCreate& pool, engine::Material* road) {
    if (GameManager::selectedCarIndex == shop_rules::kSpecialCar) return;
    if (pool.skyboxMaterials.empty()) return;
    // Levels 1 to 5 give 0 and 6 to 10 give 1; with four skies, level 21 wraps back to 0. The
    // empty check above keeps the remainder from dividing by zero.
    const int e = ((GameManager::Level() - 1) / 5) % static_cast<int>(pool.skyboxMaterials.size());
    const int texture = content::RoadTextureIndex(e, engine::Random::Range(0, 2) == 1);
    if (road) {
        if (GameManager::SelectedCountryIndex() == 9 && !pool.SpecialRoadMAT.empty())
            road->SetMainTexture(pool.SpecialRoadMAT[0].path);
        else if (texture < static_cast<int>(pool.roadTextures.size()))
            road->SetMainTexture(pool.roadTextures[texture].path);
    }
    if (e < static_cast<int>(pool.fogColors.size()))
        engine::RenderSettings::fogColor = pool.fogColors[e];
}

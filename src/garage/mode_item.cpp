/*
 * Handles the environment tiles, which share one reward operation and one static `selected` index.
 * A press stores the tile's index there; Claim then works from that index and not from the tile it
 * runs on, because an ad's reward is delivered to `instance`, whichever tile was pressed. The
 * `tiles` list lets a claim or a selection update the other tiles.
 */
#include "garage/mode_item.h"

#include <algorithm>
#include <string>

#include "content/content_indexing.h"
#include "content/map_pool_asset_create.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "garage/environment_scene.h"
#include "outcome/outcome_calls.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "race/race_content.h"
#include "services/ad_manager.h"

ModeItem* ModeItem::instance = nullptr;
int ModeItem::selected = 0;

namespace {

using Ads = AdManager::RewardedAdsType;

// Holds plain pointers without owning them: Awake adds a tile and OnDestroy must remove it, or the
// loops below would reach a destroyed one.
std::vector<ModeItem*> tiles;

const bool kStaticsRegistered = engine::AppStatics::Register([] {
    ModeItem::instance = nullptr;
    ModeItem::selected = 0;
    tiles.clear();
});

const engine::Color kSelectedTint{0.3f, 0.85f, 0.4f};

using engine::Show;

}  // namespace

const std::vector<ModeItem*>& ModeItem::Tiles() {
    return tiles;
}

void ModeItem::Awake() {
    (void)kStaticsRegistered;
    instance = this;
    tiles.push_back(this);
    AdManager::SetRewardOperation(Ads::GET_ENVIRONMENT, [] {
        if (instance) instance->Claim();
    });
    if (outcome::Remote().enviromentrevise) ReviseIcon();
    if (!button) button = GetComponent<engine::Button>();
    if (!lightImage) lightImage = GetComponent<engine::Image>();
    if (!mapPool) {
        try {
            mapPool =
                engine::Resources::Load<content::MapPoolAssetCreate>(RaceContent::kMapPoolPath);
        } catch (const engine::ResourceError&) {
            // Claim reports the missing pool when it needs it.
        }
    }
}

void ModeItem::OnDestroy() {
    // The tile leaves the list before a successor is chosen, so it cannot pick itself. With tiles
    // A, B and C, destroying C makes B the instance; the reward operation is cleared only when no
    // tile is left.
    tiles.erase(std::remove(tiles.begin(), tiles.end(), this), tiles.end());
    if (instance != this) return;
    instance = tiles.empty() ? nullptr : tiles.back();
    if (!instance) AdManager::ClearRewardOperation(Ads::GET_ENVIRONMENT);
}

void ModeItem::Start() {
    StartingProperties();
}

void ModeItem::ReviseIcon() {
    Show(reviseBadge, true);
    if (lightImage) lightImage->sprite = "CountryRevise/" + std::to_string(index);
}

void ModeItem::StartingProperties() {
    // Flags environment 0 as unlocked in the stored data as well; IsUnlocked accepts 0 without
    // reading it.
    GameManager::SetSkyboxUnlocked(0);
    isLocked = !EnvironmentScene::IsUnlocked(index);
    if (button) {
        button->onClick.AddListener(
            "ModeItem.SelectedMode", [this] { SelectedMode(); }, index);
        // Bound once, checked at each press: a tile unlocked in this scene stops asking.
        if (isLocked)
            button->onClick.AddListener(
                "ModeItem.Reklamlar", [this] { Reklamlar(); }, index);
    }
    ShowBadges();
}

void ModeItem::ShowBadges() {
    Show(lockBadge, isLocked);
    Show(unlockBadge, !isLocked);
}

// The index is stored even for a locked tile, since the reward needs it later. The lock state is
// read afresh because a claim may have changed it since Start.
void ModeItem::SelectedMode() {
    selected = index;
    isLocked = !EnvironmentScene::IsUnlocked(index);
    if (!isLocked) Claim();
    SetLighter();
}

// The request carries no index, so SelectedMode must already have put this tile's index in
// `selected`.
void ModeItem::Reklamlar() {
    if (!isLocked) return;
    outcome::AskRewarded(Ads::GET_ENVIRONMENT);
}

void ModeItem::Claim() {
    const int k = selected;
    if (k < 0 || k > EnvironmentScene::kWinter) return;
    // 1. The group's colour and first road, kept while applying.
    if (mapPool && !mapPool->skyboxMaterials.empty()) {
        // The group depends on the level and on how many groups the pool has. Group 3, for
        // example, gives texture index 6.
        const int e = content::EnvironmentGroup(GameManager::Level(),
                                                static_cast<int>(mapPool->skyboxMaterials.size()));
        NewCol = mapPool->skyboxMaterials[e].color1;
        textureIndex = 2 * e;
    }
    if (k >= 1) {
        // 2. A country: unlocked and chosen; environment 1 brings car 33 before its sky.
        EnvironmentScene::Unlock(k);
        GameManager::SetSelectedCountryIndex(k);
        if (k == 1) {
            // The car is selected and owned before PlayerSpawner is called. This branch also runs
            // when an already unlocked environment 1 is pressed again.
            GameManager::SetSelectedCarIndex(EnvironmentScene::kSpecialCar);
            GameManager::SetCarOwned(EnvironmentScene::kSpecialCar);
            if (LevelManager::instance) LevelManager::instance->PlayerSpawner();
        }
        // If the pool failed to load, this passes null and EnvironmentScene uses the level
        // manager's pool instead.
        EnvironmentScene::Apply(k, skybox, mapPool.get());
        isLocked = false;
        // After an ad this object may not be the pressed tile, so the badge is updated by index.
        ReadyUse(k);
    } else {
        // 3. The level's own look.
        GameManager::SetSelectedCountryIndex(0);
        EnvironmentScene::Apply(0, skybox, mapPool.get());
    }
    // 4.
    Orvex::Event(EnvironmentScene::SelectionEvent(k), GameManager::Level());
}

void ModeItem::ReadyUse(int indexer) {
    for (ModeItem* tile : tiles)
        if (tile->index == indexer) {
            tile->isLocked = false;
            tile->ShowBadges();
        }
}

// All pictures are reset first and this one tinted last; the other order would wipe out the
// highlight.
void ModeItem::SetLighter() {
    for (ModeItem* tile : tiles)
        if (tile->lightImage) tile->lightImage->color = engine::Color::white();
    if (lightImage) lightImage->color = kSelectedTint;
}

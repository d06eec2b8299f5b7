#pragma once
// The coins of a road piece: on its first frame, from level 1 on, it drops
// ten coins (the level data's MoneyPrefab) from 70 m, each over its own random
// point between 10 m and the end of its road piece. Acts on the player's lane only.
#include <memory>

#include "content/level_asset_create.h"
#include "engine/core/component.h"

class moneySpawner : public engine::Behaviour {
  public:
    static constexpr int kCoins = 10;

    std::shared_ptr<content::LevelAssetCreate> levelObject;  // "Scriptables/LevelData", on Awake

  protected:
    void Awake() override;
    void Start() override;
};

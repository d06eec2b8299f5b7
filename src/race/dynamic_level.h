#pragma once
// A road-testing aid: placed in a scene with its own list of road pieces, it
// swaps the road of level 2 for one of them in the shared level data, so the
// next race of level 2 drives that piece. The swap lasts until the
// application ends (the level data is one shared instance).
#include <memory>
#include <vector>

#include "content/level_asset_create.h"
#include "content/road_piece.h"
#include "engine/core/component.h"

class DynamicLevel : public engine::Behaviour {
  public:
    std::shared_ptr<content::LevelAssetCreate> levelObject;  // loaded on the first frame
    std::vector<content::RoadPiece> allroads;                // the pieces under test

    // Which of `allroads` replaces which entry of the level data's roadPrefabs.
    static constexpr int kTestedPiece = 5;
    static constexpr int kReplacedEntry = 1;  // the road of level 2

  protected:
    void Start() override;
};

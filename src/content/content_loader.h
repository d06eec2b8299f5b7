#pragma once
// Loads the content assets from the assets folder: the prefab files of
// assets/Prefabs/, then assets/Scriptables/LevelData.json, MapPool.json,
// EnemyData.json and the rival-names text file the level data names.
// Loading only reports what cannot be read as written (files, JSON, types,
// unknown fields, names that name nothing); ValidateContent judges the rest.
// Nothing is logged here: callers decide where the lines go.
#include <string>
#include <vector>

#include "content/enemy_asset_create.h"
#include "content/level_asset_create.h"
#include "content/map_pool_asset_create.h"

namespace content {

struct ContentSet {
    LevelAssetCreate levelData;
    MapPoolAssetCreate mapPool;
    EnemyAssetCreate enemyData;
};

struct ContentLoad {
    ContentSet content;
    std::vector<std::string> errors;  // one line each, "<file>: <where> <problem>"
    bool ok() const { return errors.empty(); }
};

// `assetsDir` is the folder holding Scriptables/ and Prefabs/.
ContentLoad LoadContent(const std::string& assetsDir);

}  // namespace content

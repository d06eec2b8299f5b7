/*
 * Overwrites one road entry of the loaded level data with one of the component's own pieces, once,
 * when it starts.
 */
#include "race/dynamic_level.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "race/race_content.h"

void DynamicLevel::Start() {
    try {
        levelObject =
            engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    } catch (const engine::ResourceError& e) {
        engine::Log::Error("RACE", "DynamicLevel: {}", e.what());
        return;
    }
    // Indices count from 0, so piece 5 needs six pieces and entry 1 needs two; with fewer, the
    // level data stays untouched.
    if (static_cast<int>(allroads.size()) <= kTestedPiece ||
        static_cast<int>(levelObject->roadPrefabs.size()) <= kReplacedEntry) {
        engine::Log::Error(
            "RACE", "DynamicLevel needs {} road pieces of its own ({} given) and {} in roadPrefabs",
            kTestedPiece + 1, allroads.size(), kReplacedEntry + 1);
        return;
    }
    levelObject->roadPrefabs[kReplacedEntry] = allroads[kTestedPiece];
}

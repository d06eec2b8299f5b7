#pragma once
// The level data asset ("Scriptables/LevelData"): cars, road lists, rivals,
// the coin prefab, the start position and the rival names. The lists hold
// copies of the prefab records they name, so replacing an entry in memory
// (as the road-testing component does) is seen by every later reader of the
// same loaded asset.
#include <string>
#include <vector>

#include "content/car_record.h"
#include "content/pickup_record.h"
#include "content/road_piece.h"
#include "engine/math/vector3.h"

namespace content {

class JsonReader;
class PrefabLibrary;

// A text asset: its resource path and its whole text.
struct TextAsset {
    std::string path;  // "Scriptables/RivalNames" (file "<path>.txt" under the assets folder)
    std::string text;
};

struct LevelAssetCreate {
    std::vector<std::string> enemyNames;   // carried, unused: names come from textFile
    std::vector<CarRecord> playerPrefabs;  // by car index 0..34
    std::vector<RoadPiece> roadPrefabs;    // ordinary levels, Level - 1, then cycled
    std::vector<RoadPiece>
        RoadTransformWheelPrefabs;           // every level while wheel transformation is on
    std::vector<RoadPiece> DragRoadPrefabs;  // DragLevel - 1, then cycled by Level
    std::vector<RoadPiece> BonusRoads;       // BonusLevel - 1
    std::vector<RoadPiece> OnTheRunRoads;    // OnTheRunLevel - 1; entry 1 for the level-2 chase
    PickupRecord MoneyPrefab;                // the coin of the coin spawners
    std::vector<CarRecord> enemyPrefabs;     // rivals, drawn from position 3 on
    std::vector<CarRecord>
        enemyTransformWheelPrefabs;               // rivals of wheel-transformation levels, 0..6
    std::vector<CarRecord> onTheRunEnemyPrefabs;  // fleeing cars of the chases 1..3
    std::vector<CarRecord> bossPrefabs;           // (Level / 5) mod count
    engine::Vector3 firstRoadPos;                 // world position of lane 0's road piece
    TextAsset textFile;                           // rival names, one per line
    std::string level;                            // carried, unused
    std::vector<CarRecord> eventEnemyPrefabs;     // EventLevel mod 4
    std::vector<RoadPiece> eventRoadPrefabs;      // EventLevel mod 4
};

// Reads the level data document; list entries name records of `prefabs`.
// The text file is not read here (the loader reads it from disk).
void ReadLevelAssetCreate(JsonReader& reader, const PrefabLibrary& prefabs,
                          LevelAssetCreate& level);

// The rival names: the text split at line feeds, a carriage return before a
// line feed dropped, and the empty piece after a final line feed left out.
std::vector<std::string> SplitNameLines(const std::string& text);

}  // namespace content

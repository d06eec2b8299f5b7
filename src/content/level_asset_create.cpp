/*
 * Fills the level data from its JSON document, replacing lists of record names with copies of the
 * records the prefab library holds under them. The library has to be loaded, with its spawners
 * resolved, before this runs: a road copied earlier would keep an unfilled pickup. Problems go to
 * the reader's error list and reading carries on. Splitting the rival names is separate work on
 * text already in memory.
 */
#include "content/level_asset_create.h"

#include <algorithm>

#include "content/json_reader.h"
#include "content/prefab_library.h"

namespace content {

namespace {

// Reads a list of record names and copies the named records; an unknown name
// is an error and leaves a default record in its place, so indices hold.
template <class T, class Find>
void ReadNamed(JsonReader& r, const char* key, const char* kind, Find find, std::vector<T>& out) {
    std::vector<std::string> names;
    r.Read(key, names);
    out.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        // The pointer leads into the library's own storage, so the record is copied at once and
        // later changes to either side stay apart.
        if (const T* record = find(names[i])) {
            out.push_back(*record);
            continue;
        }
        // With names a, x, b and x unknown, the list still gets three records and b stays at index
        // 2.
        out.emplace_back();
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!names[i].empty()) {
            r.Error(where, std::string("names ") + kind + " \"" + names[i] +
                               "\", which no prefab file defines");
            continue;
        }
        // An entry that was not a string has been reported as such already.
        const std::string typeError = r.file() + ": " + r.Where(where) + " must be a string";
        // The match is on the exact text, so the message built above must keep the reader's
        // wording, or a non-string entry would be reported twice.
        if (std::find(r.errors().begin(), r.errors().end(), typeError) == r.errors().end())
            r.Error(where, std::string("is an empty name: it must name a ") + kind);
    }
}

}  // namespace

void ReadLevelAssetCreate(JsonReader& r, const PrefabLibrary& prefabs, LevelAssetCreate& level) {
    auto car = [&](const std::string& n) { return prefabs.FindCar(n); };
    auto road = [&](const std::string& n) { return prefabs.FindRoad(n); };
    r.Read("enemyNames", level.enemyNames);
    ReadNamed(r, "playerPrefabs", "car", car, level.playerPrefabs);
    ReadNamed(r, "roadPrefabs", "road piece", road, level.roadPrefabs);
    ReadNamed(r, "RoadTransformWheelPrefabs", "road piece", road, level.RoadTransformWheelPrefabs);
    ReadNamed(r, "DragRoadPrefabs", "road piece", road, level.DragRoadPrefabs);
    ReadNamed(r, "BonusRoads", "road piece", road, level.BonusRoads);
    ReadNamed(r, "OnTheRunRoads", "road piece", road, level.OnTheRunRoads);
    std::string money;
    r.Read("MoneyPrefab", money);
    // An empty name finds nothing, since the library refuses unnamed records. MoneyPrefab then
    // keeps its previous value without an error, unlike an empty entry in a list.
    if (const PickupRecord* p = prefabs.FindPickup(money))
        level.MoneyPrefab = *p;
    else if (!money.empty())
        r.Error("MoneyPrefab", "names pickup \"" + money + "\", which no prefab file defines");
    ReadNamed(r, "enemyPrefabs", "car", car, level.enemyPrefabs);
    ReadNamed(r, "enemyTransformWheelPrefabs", "car", car, level.enemyTransformWheelPrefabs);
    ReadNamed(r, "onTheRunEnemyPrefabs", "car", car, level.onTheRunEnemyPrefabs);
    ReadNamed(r, "bossPrefabs", "car", car, level.bossPrefabs);
    r.Read("firstRoadPos", level.firstRoadPos);
    r.Read("textFile", level.textFile.path);
    r.Read("level", level.level);
    ReadNamed(r, "eventEnemyPrefabs", "car", car, level.eventEnemyPrefabs);
    ReadNamed(r, "eventRoadPrefabs", "road piece", road, level.eventRoadPrefabs);
}

std::vector<std::string> SplitNameLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    // For "A\r\nB\n" the pieces start at 0 and 3, then from reaches 5, the text's size, and the
    // loop ends with A and B. Blank lines in between stay as empty strings, so line positions
    // hold; empty text gives no lines.
    while (from <= text.size()) {
        size_t lf = text.find('\n', from);
        if (lf == std::string::npos) {
            if (from < text.size()) lines.push_back(text.substr(from));
            break;
        }
        std::string line = text.substr(from, lf - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        from = lf + 1;
    }
    return lines;
}

}  // namespace content

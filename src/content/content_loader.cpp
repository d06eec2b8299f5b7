/*
 * Builds the whole content set in one pass and gathers the problems as text instead of stopping at
 * the first. The prefab folder is read before the level data, whose reader is handed the library,
 * and the rival names come last because their path is a field of that level data. The assets share
 * one error list.
 */
#include "content/content_loader.h"

#include <fstream>
#include <iterator>

#include "content/json_reader.h"
#include "content/prefab_library.h"
#include "engine/resources/text_file.h"

namespace content {

namespace {

// A file that does not parse, or whose root is not an object, leaves the target as it was; the
// load then goes on with the next asset.
template <class F>
void ReadAsset(const std::string& assetsDir, const std::string& label,
               std::vector<std::string>& errors, F&& read) {
    std::optional<JsonDocument> doc = ParseJsonFile(assetsDir + "/" + label, label, errors);
    if (!doc) return;
    JsonReader r(doc->root(), label, "", errors);
    if (!r.ExpectObject()) return;
    read(r);
    // Comes after read, which has by then asked for the fields it knows.
    r.RejectUnknownKeys();
}

}  // namespace

ContentLoad LoadContent(const std::string& assetsDir) {
    ContentLoad load;
    std::vector<std::string>& errors = load.errors;
    PrefabLibrary prefabs;
    prefabs.LoadFolder(assetsDir + "/Prefabs", "Prefabs", errors);

    LevelAssetCreate& level = load.content.levelData;
    ReadAsset(assetsDir, "Scriptables/LevelData.json", errors,
              [&](JsonReader& r) { ReadLevelAssetCreate(r, prefabs, level); });
    ReadAsset(assetsDir, "Scriptables/MapPool.json", errors,
              [&](JsonReader& r) { ReadMapPoolAssetCreate(r, load.content.mapPool); });
    ReadAsset(assetsDir, "Scriptables/EnemyData.json", errors,
              [&](JsonReader& r) { ReadEnemyAssetCreate(r, load.content.enemyData); });

    if (level.textFile.path.empty()) {
        errors.push_back(
            "Scriptables/LevelData.json: textFile is missing: the rival names need a text file");
    } else {
        // A path of "Texts/Names" under "assets" opens "assets/Texts/Names.txt".
        std::string file = assetsDir + "/" + level.textFile.path + ".txt";
        std::string why;
        if (std::optional<std::string> text = engine::ReadTextFile(file, &why))
            level.textFile.text = std::move(*text);
        else
            errors.push_back("Scriptables/LevelData.json: textFile names \"" + level.textFile.path +
                             "\", but " + level.textFile.path + ".txt cannot be read (" + file +
                             ": " + why + ")");
    }
    return load;
}

}  // namespace content

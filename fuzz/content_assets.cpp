// The content assets: the first byte picks the document (the level data, the
// map pool, the rival data, a prefab file); the rest is its text, read by the
// game's readers and then checked by the content rules, the other documents
// being the shipped ones.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_loader.h"
#include "content/content_validator.h"
#include "content/enemy_asset_create.h"
#include "content/json_reader.h"
#include "content/level_asset_create.h"
#include "content/map_pool_asset_create.h"
#include "content/prefab_library.h"
#include "engine/core/log.h"
#include "publisher/json_nesting.h"

namespace {
struct Shipped {
    content::PrefabLibrary prefabs;
    content::ContentSet content;
};

const Shipped& ShippedContent() {
    static const Shipped shipped = [] {
        Shipped s;
        std::vector<std::string> errors;
        s.prefabs.LoadFolder(std::string(REVLINE_ASSETS) + "/Prefabs", "Prefabs", errors);
        s.content = content::LoadContent(REVLINE_ASSETS).content;
        return s;
    }();
    return shipped;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SilenceStderr(true), true);
    (void)quiet;
    if (size == 0) return 0;
    const int which = data[0] % 4;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The loader reads the shipped files, nested a few levels; deeper is not content.
    if (!JsonNestingProblem(text).empty()) return 0;
    const content::Json doc = content::Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;

    const Shipped& shipped = ShippedContent();
    content::ContentSet set = shipped.content;
    std::vector<std::string> errors;
    content::PrefabLibrary prefabs = shipped.prefabs;
    content::JsonReader r(doc, "fuzz.json", "", errors);
    if (!r.ExpectObject()) return 0;
    switch (which) {
        case 0:
            set.levelData = {};
            content::ReadLevelAssetCreate(r, prefabs, set.levelData);
            set.levelData.textFile = shipped.content.levelData.textFile;
            break;
        case 1:
            set.mapPool = {};
            content::ReadMapPoolAssetCreate(r, set.mapPool);
            break;
        case 2:
            set.enemyData = {};
            content::ReadEnemyAssetCreate(r, set.enemyData);
            break;
        case 3: {
            content::PrefabLibrary fresh;
            fresh.AddFile(doc, "Prefabs/fuzz.json", errors);
            fresh.ResolveSpawners(errors);
            return 0;
        }
    }
    r.RejectUnknownKeys();
    // Rules judged on half-read records are not what the game runs.
    if (!errors.empty()) return 0;
    (void)content::ValidateContent(set, [](std::string_view) { return true; });
    return 0;
}

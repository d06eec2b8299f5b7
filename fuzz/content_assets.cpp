// The content assets: the first byte picks the document (the level data, the
// map pool, the rival data, a prefab file); the rest is its text, read by the
// game's readers and then checked by the content rules, the other documents
// being the shipped ones. The content's own JSON parser must agree with the
// general JSON library on every text: the same verdict, the same message
// when refused, the same values when accepted.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_loader.h"
#include "content/content_validator.h"
#include "content/enemy_asset_create.h"
#include "content/json_document.h"
#include "content/json_reader.h"
#include "content/level_asset_create.h"
#include "content/map_pool_asset_create.h"
#include "content/prefab_library.h"
#include "engine/core/log.h"
#include "fuzz_check.h"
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

nlohmann::json ToLibrary(const content::JsonValue& v) {
    using Type = content::JsonValue::Type;
    switch (v.type()) {
        case Type::Null:
            return nullptr;
        case Type::Bool:
            return v.boolean();
        case Type::Integer:
            return v.integer();
        case Type::Unsigned:
        case Type::Float:
            return v.number();
        case Type::String:
            return std::string(v.string());
        case Type::Array: {
            nlohmann::json out = nlohmann::json::array();
            for (const content::JsonValue& e : v) out.push_back(ToLibrary(e));
            return out;
        }
        case Type::Object: {
            nlohmann::json out = nlohmann::json::object();
            for (const content::JsonValue& e : v) out[std::string(e.key())] = ToLibrary(e);
            return out;
        }
    }
    return nullptr;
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
    const nlohmann::json library = nlohmann::json::parse(text, nullptr, false);
    std::string complaint;
    const std::optional<content::JsonDocument> parsed =
        content::JsonDocument::Parse(std::string(text), &complaint);
    FUZZ_CHECK(parsed.has_value() == !library.is_discarded());
    if (!parsed) {
        try {
            nlohmann::json accepted = nlohmann::json::parse(text);
            (void)accepted;
        } catch (const nlohmann::json::exception& e) {
            const std::string what = e.what();
            FUZZ_CHECK(what.substr(what.find("] ") + 2) == complaint);
        }
        return 0;
    }
    // Unsigned values past 2^63 are compared as doubles on both sides.
    FUZZ_CHECK(ToLibrary(parsed->root()) == library);
    const content::JsonValue& doc = parsed->root();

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

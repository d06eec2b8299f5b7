/*
 * Runs the content loader on the shipped assets and on damaged copies of them, and compares the
 * records and the exact error texts. A damaged copy has to be changed before LoadContent is
 * called, because the loader reads the folder during that call. Errors collect in a list while
 * loading goes on, so the tests check both how many there are and what still loaded. The JSON
 * field reader below the loader is also driven directly, with small documents that need no folder.
 */
#include "content/content_loader.h"

#include <gtest/gtest.h>

#include "content/hex_color.h"
#include "content/json_reader.h"
#include "content/level_asset_create.h"
#include "content_fixture.h"

using namespace content;

namespace {

// The expected values are those of the shipped files, so editing one of these records in the
// assets means editing it here too.
TEST(ContentLoaderTest, ShippedContentLoadsIntoTheRecords) {
    ContentLoad load = LoadContent(content_test::ShippedAssets());
    // The message is built only when the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(load.ok()) << load.errors.front();
    const LevelAssetCreate& l = load.content.levelData;
    // A fatal check, because the lines below index up to car 34.
    ASSERT_EQ(l.playerPrefabs.size(), 35u);
    EXPECT_EQ(l.playerPrefabs[0].name, "Tamble");
    EXPECT_EQ(l.playerPrefabs[0].vehicle.vehicleMass, 1760);
    EXPECT_EQ(FormatHexColor(l.playerPrefabs[0].body.color), "#D94A3A");
    EXPECT_FLOAT_EQ(l.playerPrefabs[0].torque.manualAdjustmentOfTorques[0], 1.3f);
    // Fields a record leaves out keep their defaults.
    EXPECT_FLOAT_EQ(l.playerPrefabs[0].torque.stabilVelocityGears[0], 45.0f);
    EXPECT_FLOAT_EQ(l.playerPrefabs[0].brakeForce, 0.3f);
    EXPECT_EQ(l.playerPrefabs[34].tag, "PlayerBoss");
    // Key spawners carry their resolved pickup.
    const RoadPiece& road2 = l.roadPrefabs[1];
    // Stops the test before spawners[0] is read from an empty list.
    ASSERT_FALSE(road2.spawners.empty());
    EXPECT_EQ(road2.spawners[0].kind, "chestSpawner");
    EXPECT_EQ(road2.spawners[0].pickup.tag, "ches");
    EXPECT_EQ(l.MoneyPrefab.tag, "Money");
    EXPECT_EQ(l.textFile.path, "Scriptables/RivalNames");
    EXPECT_GE(SplitNameLines(l.textFile.text).size(), 40u);
    EXPECT_EQ(load.content.mapPool.skyboxMaterials[2].name, "Golden Hour");
    // RivalDataRow stops at 33, so rows 0 to 33 must exist.
    EXPECT_EQ(load.content.enemyData.numberOfGear.size(), 34u);
}

TEST(ContentLoaderTest, NameLinesSplitAtLineFeeds) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Ada\nBo\nCy", {"Ada", "Bo", "Cy"}},
        {"Ada\nBo\n", {"Ada", "Bo"}},      // the newline ending the file ends the last line
        {"Ada\r\nBo\r\n", {"Ada", "Bo"}},  // written on another system
        {"Ada\n\nBo", {"Ada", "", "Bo"}},  // an empty line is kept, so the check can name it
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitNameLines(c.text), c.lines) << c.text;
}

// Each failing document holds one mistake and leaves the other fields out. A field that is absent
// is no error, so exactly one message is due per case.
TEST(JsonReaderTest, WrongTypesNameTheFieldAndWhatItMustBe) {
    struct Target {
        float f = 0;
        int i = 0;
        bool b = false;
        std::string s;
        engine::Vector3 v;
        engine::Color c;
        std::array<float, 3> a{};
    };
    struct Case {
        const char* json;
        const char* error;  // "" when the read is clean
    } cases[] = {
        {R"({"f": 1.5, "i": 2, "b": true, "s": "x", "v": [1, 2, 3], "c": "#10ff20", "a": [1, 2, 3]})",
         ""},
        {R"({"f": "fast"})", "T.json: car.f must be a number"},
        {R"({"i": 2.5})", "T.json: car.i must be a whole number"},
        {R"({"i": 3000000000})", "T.json: car.i is out of range"},
        // Past 2^63 a whole number must not wrap round into int's range.
        {R"({"i": 18446744073709551615})", "T.json: car.i is out of range"},
        {R"({"b": 1})", "T.json: car.b must be true or false"},
        {R"({"s": 3})", "T.json: car.s must be a string"},
        {R"({"v": [1, 2]})", "T.json: car.v must be an [x, y, z] array of three numbers"},
        {R"({"c": [1, 0, 0]})", "T.json: car.c must be a colour written \"#RRGGBB\""},
        {R"({"c": "#12345G"})", "T.json: car.c must be a colour written \"#RRGGBB\""},
        {R"({"a": [1, 2, 3, 4]})", "T.json: car.a must be an array of 3 numbers"},
        {R"({"a": [1, "2", 3]})", "T.json: car.a[1] must be a number"},
        {R"({"speed": 3})", "T.json: car.speed is not a known field here"},
        {R"([1, 2])", "T.json: car must be a JSON object"},
    };
    for (const Case& c : cases) {
        // A fresh list per case keeps the count of one meaningful.
        std::vector<std::string> errors;
        std::optional<JsonDocument> doc = JsonDocument::Parse(c.json);
        // The documents are all valid JSON, so what fails later is the typed reading and not the
        // parsing.
        ASSERT_TRUE(doc) << c.json;
        // The file name and the record path become the start of each message: reading "f" reports
        // as "T.json: car.f".
        JsonReader r(doc->root(), "T.json", "car", errors);
        Target t;
        // A root that is not an object has no fields to read, so [1, 2] must end with this one
        // error.
        if (r.ExpectObject()) {
            r.Read("f", t.f);
            r.Read("i", t.i);
            r.Read("b", t.b);
            r.Read("s", t.s);
            r.Read("v", t.v);
            r.Read("c", t.c);
            r.Read("a", t.a);
            // Has to follow the reads, since the reader learns the known field names only from
            // them. Called earlier, it would reject good fields such as "f".
            r.RejectUnknownKeys();
        }
        // An empty expected text marks the clean document. Its colour is written "#10ff20" and
        // comes back in capitals, as the formatter writes them.
        if (*c.error == '\0') {
            EXPECT_TRUE(errors.empty()) << c.json << ": " << errors.front();
            EXPECT_EQ(t.i, 2);
            EXPECT_EQ(FormatHexColor(t.c), "#10FF20");
            continue;
        }
        // Fatal, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_EQ(errors[0], c.error);
    }
}

// A file that is missing, or a folder where a file should be, is one error
// naming the file and why; the load goes on to the other files.
TEST(ContentLoaderTest, MissingFilesAndFoldersInTheirPlaceAreNamed) {
    namespace fs = std::filesystem;
    const struct {
        bool folder;  // a folder of the file's name instead of nothing
        const char* why;
    } cases[] = {{false, "No such file or directory"}, {true, "it is a folder, not a file"}};
    // Both files are broken in the same copy, which shows that the first failure does not end the
    // load.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        content_test::AssetsCopy assets;
        const fs::path dir(assets.dir());
        for (const char* file : {"Scriptables/RivalNames.txt", "Scriptables/MapPool.json"}) {
            // The file must go first, or the folder could not take its name.
            fs::remove(dir / file);
            if (c.folder) fs::create_directory(dir / file);
        }
        ContentLoad load = LoadContent(assets.dir());
        // The errors follow the loader's order and not the order of removal: MapPool.json comes
        // first although RivalNames.txt was removed before it.
        ASSERT_EQ(load.errors.size(), 2u);
        EXPECT_EQ(load.errors[0], "Scriptables/MapPool.json: cannot be read (" +
                                      (dir / "Scriptables/MapPool.json").string() + ": " + c.why +
                                      ")");
        // The name list is reported through the record that names it. That record gives the path
        // without an extension, and the message adds the .txt that was looked for.
        EXPECT_EQ(load.errors[1],
                  "Scriptables/LevelData.json: textFile names \"Scriptables/RivalNames\", but "
                  "Scriptables/RivalNames.txt cannot be read (" +
                      assets.dir() + "/Scriptables/RivalNames.txt: " + c.why + ")");
    }
}

// A number past a double is refused by name, like a syntax error, and the
// other files still load: it must not escape the loader as an exception.
TEST(ContentLoaderTest, ANumberTooLargeForADoubleIsNamedAsInvalidJson) {
    content_test::AssetsCopy assets;
    // The largest double is about 1.8e308, so 1e400 is well-formed JSON that has no finite value.
    assets.WriteText("Prefabs/Extra.json", R"({"cars": [{"name": "Huge", "scale": 1e400}]})");
    ContentLoad load = LoadContent(assets.dir());
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_EQ(load.errors[0],
              "Prefabs/Extra.json is not valid JSON: number overflow parsing '1e400'");
    // The 35 cars of the other prefab files are still there.
    EXPECT_EQ(load.content.levelData.playerPrefabs.size(), 35u);
}

TEST(ContentLoaderTest, PrefabNamesAreUniqueAcrossFiles) {
    content_test::AssetsCopy assets;
    // The tag differs from the shipped car's, so the name alone makes the clash. Extra.json is
    // taken in first, and the error therefore falls on the later holder of the name, in
    // PlayerCars.json.
    assets.WriteText("Prefabs/Extra.json", R"({"cars": [{"name": "Tamble", "tag": "Enemy"}]})");
    ContentLoad load = LoadContent(assets.dir());
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_EQ(load.errors[0],
              "Prefabs/PlayerCars.json: cars[0] is named \"Tamble\", already the name of "
              "Prefabs/Extra.json: cars[0]");
}

}  // namespace

namespace {

TEST(ContentLoaderTest, ListEntriesThatNameNothingAreEachReported) {
    content_test::AssetsCopy assets;
    assets.EditJson("Scriptables/LevelData.json", [](nlohmann::json& d) {
        // Entry 0 is good and gives no error. The other three fail in different ways: a wrong
        // type, an empty name and a name without a prefab.
        d["bossPrefabs"] = nlohmann::json::array({"Boss Brute", 7, "", "Boss Nobody"});
    });
    ContentLoad load = LoadContent(assets.dir());
    const std::vector<std::string> expected = {
        "Scriptables/LevelData.json: bossPrefabs[1] must be a string",
        "Scriptables/LevelData.json: bossPrefabs[2] is an empty name: it must name a car",
        "Scriptables/LevelData.json: bossPrefabs[3] names car \"Boss Nobody\", which no prefab "
        "file defines"};
    // Comparing the whole list also fixes the order and rules out follow-up errors.
    EXPECT_EQ(load.errors, expected);
    // Bosses are picked by position, so dropping a bad entry would shift the ones after it.
    EXPECT_EQ(load.content.levelData.bossPrefabs.size(), 4u);  // indices hold
}

}  // namespace

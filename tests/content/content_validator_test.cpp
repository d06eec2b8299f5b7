/*
 * Checks that the content validator passes the shipped assets and names a single fault precisely.
 * CheckContent takes a folder and a function that says whether a resource path exists, and returns
 * one line of text per violation. The broken cases change a temporary copy of the assets, or the
 * answer of that function, and expect exactly one line. ValidateContent is also given records
 * built in memory, and RunValidateContent is checked for its printed text and its return status.
 */
#include "content/content_validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "content/validate_content_command.h"
#include "content_fixture.h"

using content_test::AssetsCopy;
using content_test::ShippedAssets;
using Json = nlohmann::json;

namespace {

// Answers yes to any path, so a test that is not about resources gets no lines about them.
bool Anything(std::string_view) {
    return true;
}

// Each line starts with a line feed, so the list begins below the test's own failure text. An
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += "\n  " + l;
    return all;
}

TEST(ContentValidatorTest, ShippedContentIsClean) {
    std::set<std::string> asked;
    // Records each path and answers yes, so a violation in this test can only come from the
    // content itself. The set keeps a path once, however often it is asked about.
    auto exists = [&](std::string_view path) {
        asked.emplace(path);
        return true;
    };
    std::vector<std::string> lines = content::CheckContent(ShippedAssets(), exists);
    EXPECT_TRUE(lines.empty()) << Joined(lines);
    // The paths the records name are all asked about: the engine clip, 16 group
    // textures, the event and winter roads.
    EXPECT_TRUE(asked.count("Sounds/Engine_03"));
    // This is the last of the 16 group textures: group 7, second texture, index 7 * 2 + 1 = 15.
    EXPECT_TRUE(asked.count("RoadTextures/Group7_B"));
    EXPECT_TRUE(asked.count("RoadTextures/Event_Snowline"));
    EXPECT_TRUE(asked.count("RoadTextures/Winter_Snow"));
}

// One broken thing per case; the check must name it, and only it.
struct BrokenCase {
    const char* what;
    // Changes the copy before the check runs. It may do nothing when the case breaks a resource
    // answer instead.
    std::function<void(const AssetsCopy&)> breakIt;
    std::string expected;  // a part of the one line expected
    // The two resource cases replace this to deny one path. Denying RoadTextures/Group3_B must
    // point at roadTextures[7], since 3 * 2 + 1 = 7. Denying the engine clip must give one line
    // that names its first user and counts the other 66.
    std::function<bool(std::string_view)> exists = Anything;
};

// The edit gets a reference into the document, so its changes are written back by EditJson. The
// key must already exist, because the JSON library's operator[] adds a null entry for an unknown
// one.
void EditArray(const AssetsCopy& a, const char* file, const char* key,
               const std::function<void(Json&)>& edit) {
    a.EditJson(file, [&](Json& doc) { edit(doc[key]); });
}

// Each edit is kept so narrow that no second rule breaks. Lists are shortened at the end, for
// example, so the remaining entries keep their indices and only the length is wrong.
TEST(ContentValidatorTest, EachBrokenFixtureGivesExactlyItsViolation) {
    const BrokenCase cases[] = {
        {"34 player cars",
         [](const AssetsCopy& a) {
             EditArray(a, "Scriptables/LevelData.json", "playerPrefabs",
                       [](Json& l) { l.erase(34); });
         },
         "LevelData.playerPrefabs has 34 cars, needs 35: one per car index 0 to 34"},
        {"a sky without its second road texture",
         [](const AssetsCopy& a) {
             // The list has 16 entries, and without the last one the eighth sky has only its first
             // texture.
             EditArray(a, "Scriptables/MapPool.json", "roadTextures", [](Json& l) { l.erase(15); });
         },
         "MapPool.roadTextures has 15 textures for 8 skies, needs 16: two per sky"},
        {"ordinary road list one short",
         [](const AssetsCopy& a) {
             EditArray(a, "Scriptables/LevelData.json", "roadPrefabs",
                       [](Json& l) { l.erase(34); });
         },
         "LevelData.roadPrefabs has 34 road pieces, needs at least 35"},
        {"a bonus road without coins",
         [](const AssetsCopy& a) {
             // The index in the message counts from 0 and the road's name from 1, so roads[3] is
             // "BonusRoad 04".
             a.EditJson("Prefabs/BonusRoads.json",
                        [](Json& j) { j["roads"][3].erase("spawners"); });
         },
         "Prefabs/BonusRoads.json: roads[3] \"BonusRoad 04\" is a bonus road without a "
         "moneySpawner: its bonus level has no coins to pick up"},
        {"drag road list one short of the ladder",
         [](const AssetsCopy& a) {
             // Erasing from entry 9 to the end leaves nine pieces whatever the length was, one
             // fewer than the ten drag levels need.
             EditArray(a, "Scriptables/LevelData.json", "DragRoadPrefabs",
                       [](Json& l) { l.erase(l.begin() + 9, l.end()); });
         },
         "LevelData.DragRoadPrefabs has 9 road pieces, needs at least 10"},
        {"five ordinary rivals: the third draw would find none",
         [](const AssetsCopy& a) {
             // Leaves the first five rivals, one below the minimum of six.
             EditArray(a, "Scriptables/LevelData.json", "enemyPrefabs",
                       [](Json& l) { l.erase(l.begin() + 5, l.end()); });
         },
         "LevelData.enemyPrefabs has 5 cars, needs at least 6"},
        {"a finish block whose factor does not rise",
         [](const AssetsCopy& a) {
             // The block before it has factor 4 as well, so this tests the boundary: an equal
             // factor is refused, it has to rise.
             a.EditJson("Prefabs/Roads.json",
                        [](Json& d) { d["roads"][0]["finishRamp"]["blocks"][2]["factor"] = 4; });
         },
         "Prefabs/Roads.json: roads[0] \"Road 01\" finishRamp.blocks[2] has factor 4, not above "
         "the factor 4 of the "
         "block before it"},
        {"a texture path with no resource behind it", [](const AssetsCopy&) {},
         "resource \"RoadTextures/Group3_B\" does not exist (named by "
         "MapPool.roadTextures[7].path)",
         [](std::string_view p) { return p != "RoadTextures/Group3_B"; }},
        {"a clip every car names is one line, not seventy", [](const AssetsCopy&) {},
         "resource \"Sounds/Engine_03\" does not exist (named by Prefabs/PlayerCars.json: "
         "cars[0].sounds.engineSound "
         "and 66 more)",
         [](std::string_view p) { return p != "Sounds/Engine_03"; }},
        {"malformed JSON",
         [](const AssetsCopy& a) {
             a.WriteText("Scriptables/EnemyData.json", "{\"gearDelayTime\": [0.5, 0.4,\n");
         },
         "Scriptables/EnemyData.json is not valid JSON: parse error at line 2, column 1: syntax "
         "error"},
        {"a number written as text",
         [](const AssetsCopy& a) {
             // Text in a number field is reported with the full path to the field, here through
             // car 12 and its vehicle record.
             a.EditJson("Prefabs/PlayerCars.json",
                        [](Json& d) { d["cars"][12]["vehicle"]["vehicleMass"] = "heavy"; });
         },
         "Prefabs/PlayerCars.json: cars[12].vehicle.vehicleMass must be a whole number"},
        {"a misspelt field",
         [](const AssetsCopy& a) {
             a.EditJson("Prefabs/PlayerCars.json", [](Json& d) {
                 Json& v = d["cars"][3]["vehicle"];
                 // The value is copied to the misspelt key before the right one is erased. The
                 // mass is then absent too, but a record may leave fields out, so only the unknown
                 // key is reported.
                 v["vehicleMas"] = v["vehicleMass"];
                 v.erase("vehicleMass");
             });
         },
         "Prefabs/PlayerCars.json: cars[3].vehicle.vehicleMas is not a known field here"},
        {"a colour without its hash",
         [](const AssetsCopy& a) {
             // These are six good hex digits, so the absent hash is the only thing wrong.
             a.EditJson("Scriptables/MapPool.json",
                        [](Json& d) { d["skyboxMaterials"][4]["_Color2"] = "34406B"; });
         },
         "Scriptables/MapPool.json: skyboxMaterials[4]._Color2 must be a colour written "
         "\"#RRGGBB\""},
        {"a boss that no prefab file defines",
         [](const AssetsCopy& a) {
             // The entry is replaced and not removed, which keeps the list's length valid and
             // leaves only the name to report.
             EditArray(a, "Scriptables/LevelData.json", "bossPrefabs",
                       [](Json& l) { l[1] = "Boss Nobody"; });
         },
         "Scriptables/LevelData.json: bossPrefabs[1] names car \"Boss Nobody\", which no prefab "
         "file defines"},
        {"the chase car in the wrong class",
         [](const AssetsCopy& a) {
             // The class follows from the car's index, 34 being the chase car, and the tag in the
             // prefab has to agree with it.
             a.EditJson("Prefabs/PlayerCars.json",
                        [](Json& d) { d["cars"][34]["tag"] = "PlayerMid"; });
         },
         "LevelData.playerPrefabs[34] \"Warden\" is tagged \"PlayerMid\", a chase car needs "
         "\"PlayerBoss\""},
        {"eight country skies",
         [](const AssetsCopy& a) {
             // Entry 8 is the ninth and last sky, the one country index 9 uses.
             EditArray(a, "Scriptables/MapPool.json", "CountryMaterial",
                       [](Json& l) { l.erase(8); });
         },
         "MapPool.CountryMaterial has 8 skies, needs 9"},
        {"rival data one row short",
         [](const AssetsCopy& a) {
             // Row 33 is the one that level 33 and all later levels read.
             EditArray(a, "Scriptables/EnemyData.json", "speedOfGear",
                       [](Json& l) { l.erase(33); });
         },
         "EnemyData.speedOfGear has 33 rows, needs 34"},
        {"three event rows",
         [](const AssetsCopy& a) {
             // Entry 3 serves the third stage of a run; the fourth uses entry 0.
             EditArray(a, "Scriptables/EnemyData.json", "eventEngineTorque",
                       [](Json& l) { l.erase(3); });
         },
         "EnemyData.eventEngineTorque has 3 rows, needs 4"},
        {"a repeated rival name",
         [](const AssetsCopy& a) {
             a.WriteText("Scriptables/RivalNames.txt", [] {
                 std::string t;
                 for (int i = 0; i < 44; ++i) t += "Driver" + std::to_string(i) + "\n";
                 return t + "Driver7\n";
             }());
         },
         "LevelData.textFile \"Scriptables/RivalNames\" line 45 repeats the name \"Driver7\""},
        {"too few rival names",
         [](const AssetsCopy& a) { a.WriteText("Scriptables/RivalNames.txt", "Ada\nBo\nCy\n"); },
         "LevelData.textFile \"Scriptables/RivalNames\" has 3 names, needs at least 40"},
        {"overlapping terrain stretches",
         [](const AssetsCopy& a) {
             // The first stretch ends at 90 m, so a start at 50 m makes the two overlap by 40 m.
             a.EditJson("Prefabs/WheelRoads.json",
                        [](Json& d) { d["roads"][4]["stretches"][1]["zStart"] = 50; });
         },
         "Prefabs/WheelRoads.json: roads[4] \"WheelRoad 05\" stretches[1] starts at 50 m, before "
         "the stretch before it "
         "ends at 90 m"},
        {"a trap the crash report cannot name",
         [](const AssetsCopy& a) {
             // Trap names are checked against a fixed set, and the added "(2)" takes this one out
             // of it.
             a.EditJson("Prefabs/Roads.json",
                        [](Json& d) { d["roads"][20]["traps"][0]["name"] = "Spike_small (2)"; });
         },
         "Prefabs/Roads.json: roads[20] \"Road 21\" traps[0] is named \"Spike_small (2)\", not one "
         "of the trap names"},
        {"a drag road as wide as an ordinary one",
         [](const AssetsCopy& a) {
             // The limit for a drag road is the 4 m between its lanes, and 4.6 m goes past it.
             a.EditJson("Prefabs/DragRoads.json",
                        [](Json& d) { d["roads"][2]["surface"][0]["width"] = 4.6; });
         },
         "Prefabs/DragRoads.json: roads[2] \"DragRoad 03\" surface[0] is 4.6 m wide, wider than "
         "the 4 m between its lanes"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy per case, removed at the end of the pass, keeps one case's damage out of the
        // next.
        AssetsCopy assets;
        c.breakIt(assets);
        std::vector<std::string> lines = content::CheckContent(assets.dir(), c.exists);
        // Fatal, because lines[0] is read next. A second line fails the case as well, so a new
        // rule in the validator must not fire on these fixtures.
        ASSERT_EQ(lines.size(), 1u) << Joined(lines);
        // Only a part is looked for, so a line may carry an explanation after the expected words.
        EXPECT_NE(lines[0].find(c.expected), std::string::npos) << lines[0];
    }
}

// Empty content (every list missing) is judged without indexing past any end:
// each list the game indexes is named once.
TEST(ContentValidatorTest, EmptyContentNamesEveryIndexedList) {
    // Goes straight to the validator with default records, since a load from an empty folder would
    // report unreadable files instead.
    std::vector<std::string> lines = content::ValidateContent(content::ContentSet{}, Anything);
    // The space that ends each name keeps a line about a single entry, such as
    // "LevelData.playerPrefabs[34]", from counting as one about the list.
    const char* lists[] = {"LevelData.playerPrefabs ",
                           "LevelData.roadPrefabs ",
                           "LevelData.RoadTransformWheelPrefabs ",
                           "LevelData.DragRoadPrefabs ",
                           "LevelData.BonusRoads ",
                           "LevelData.OnTheRunRoads ",
                           "LevelData.eventRoadPrefabs ",
                           "LevelData.enemyPrefabs ",
                           "LevelData.enemyTransformWheelPrefabs ",
                           "LevelData.onTheRunEnemyPrefabs ",
                           "LevelData.bossPrefabs ",
                           "LevelData.eventEnemyPrefabs ",
                           "LevelData.MoneyPrefab ",
                           "LevelData.textFile ",
                           "MapPool.skyboxMaterials ",
                           "MapPool.CountryMaterial ",
                           "MapPool.SpecialRoadMAT ",
                           "EnemyData.gearDelayTime ",
                           "EnemyData.numberOfGear ",
                           "EnemyData.eventNumberOfGear "};
    for (const char* list : lists) {
        // rfind with position 0 matches only at the start of the line, so a list mentioned later
        // in another line's text is not counted.
        long n = std::count_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.rfind(list, 0) == 0; });
        EXPECT_EQ(n, 1) << list << Joined(lines);
    }
}

TEST(ContentValidatorTest, CommandPrintsEachViolationAndReturnsTheStatus) {
    std::ostringstream clean;
    EXPECT_EQ(content::RunValidateContent(ShippedAssets(), Anything, clean), 0);
    // Compares just the opening words; the rest of the summary may change freely.
    EXPECT_EQ(clean.str().rfind("content OK: 35 player cars", 0), 0u) << clean.str();

    AssetsCopy assets;
    assets.EditJson("Scriptables/MapPool.json", [](Json& d) {
        // Two faults in one file show that the command goes on after the first and that its
        // closing count is right.
        d["CountryMaterial"].erase(8);
        d["SpecialRoadMAT"] = Json::array();
    });
    std::ostringstream out;
    // The status is 1 for two violations, so it tells pass from fail and is not the count.
    EXPECT_EQ(content::RunValidateContent(assets.dir(), Anything, out), 1);
    // The whole output is compared, so the prefix on each line, the order of the violations and
    // the final line feed are all fixed.
    EXPECT_EQ(out.str(),
              "CONTENT: MapPool.CountryMaterial has 8 skies, needs 9: one per country index 1 to 9 "
              "(entry 8 is the "
              "winter sky)\n"
              "CONTENT: MapPool.SpecialRoadMAT has no texture, the winter road needs entry 0\n"
              "CONTENT: 2 violations in " +
                  assets.dir() + "\n");
}

}  // namespace

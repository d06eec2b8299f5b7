#include "content/content_indexing.h"

#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "content_fixture.h"

using namespace content;

namespace {

TEST(ContentIndexingTest, RivalDataRowStopsAt33) {
    struct Case {
        int level, row;
    } cases[] = {{1, 1}, {2, 2}, {32, 32}, {33, 33}, {34, 33}, {100, 33}};
    for (const Case& c : cases) EXPECT_EQ(RivalDataRow(c.level), c.row) << "level " << c.level;
    EXPECT_EQ(RivalDataRow(100), kRivalDataRows - 1);  // the last row the arrays must hold
}

TEST(ContentIndexingTest, EnvironmentGroupChangesEveryFiveLevelsAndWraps) {
    struct Case {
        int level, skies, group;
    } cases[] = {
        {1, 8, 0},  {5, 8, 0},  {6, 8, 1}, {11, 8, 2}, {15, 8, 2},  // levels 11 to 15: group 2
        {40, 8, 7}, {41, 8, 0},  // with 8 skies level 41 is back at group 0
        {41, 9, 8}, {16, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnvironmentGroup(c.level, c.skies), c.group)
            << "level " << c.level << ", " << c.skies << " skies";
    EXPECT_EQ(RoadTextureIndex(EnvironmentGroup(11, 8), false), 4);
    EXPECT_EQ(RoadTextureIndex(EnvironmentGroup(15, 8), true), 5);
}

TEST(ContentIndexingTest, EventRowBossCarAndCountry) {
    EXPECT_EQ(EventRow(1), 1);
    EXPECT_EQ(EventRow(4), 0);  // the fourth stage of a run uses entry 0
    EXPECT_EQ(EventRow(5), 1);
    EXPECT_EQ(BossPrefabIndex(5, 8), 1);
    EXPECT_EQ(BossPrefabIndex(40, 8), 0);
    EXPECT_EQ(BossPrefabIndex(45, 8), 1);
    EXPECT_EQ(CountryMaterialIndex(9), 8);  // winter
}

TEST(ContentIndexingTest, RoadPieceCyclesPastTheEndOfTheList) {
    struct Case {
        int level, size;
        RoadListUse use;
        int dragLevel, bonusLevel, piece;
    } cases[] = {
        {1, 35, RoadListUse::Ordinary, 1, 1, 0},
        {35, 35, RoadListUse::Ordinary, 1, 1, 34},
        {36, 35, RoadListUse::Ordinary, 1, 1, 10},
        {60, 35, RoadListUse::Ordinary, 1, 1, 34},
        {61, 35, RoadListUse::Ordinary, 1, 1, 20},  // r = 25: r + 10 is 35, so r - 5
        {70, 35, RoadListUse::Ordinary, 1, 1, 29},
        {12, 10, RoadListUse::Drag, 4, 1, 3},   // drag races use DragLevel on every level:
        {36, 10, RoadListUse::Drag, 4, 1, 3},   // Level does not move in a drag race, so a
        {80, 10, RoadListUse::Drag, 10, 1, 9},  // cycle by Level would break the ladder
        {7, 10, RoadListUse::Bonus, 1, 3, 2},
        {12, 10, RoadListUse::Bonus, 1, 3, 1},  // bonus levels past the end use r itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoadPieceIndex(c.level, c.size, c.use, c.dragLevel, c.bonusLevel), c.piece)
            << "level " << c.level;
}

TEST(ContentIndexingTest, CarClassesFollowTheShopPages) {
    struct Case {
        int first, last;
        CarClass cls;
    } cases[] = {{0, 5, CarClass::Rare},      {6, 14, CarClass::Epic},  {15, 17, CarClass::Unique},
                 {18, 20, CarClass::Epic},    {21, 26, CarClass::Rare}, {27, 32, CarClass::Unique},
                 {33, 33, CarClass::Special}, {34, 34, CarClass::Chase}};
    for (const Case& c : cases)
        for (int i = c.first; i <= c.last; ++i) EXPECT_EQ(CarClassOf(i), c.cls) << "car " << i;
}

// The shipped lists arranged for the indices above.
TEST(ContentIndexingTest, ShippedContentServesTheIndexedEntries) {
    ContentLoad load = LoadContent(content_test::ShippedAssets());
    ASSERT_TRUE(load.ok());
    const ContentSet& c = load.content;
    // Event level 5 is the first stage of the second run: event road and rival 1, the run's
    // easiest.
    EXPECT_EQ(c.levelData.eventRoadPrefabs[EventRow(5)].name, "EventRoad 01");
    EXPECT_EQ(c.levelData.eventEnemyPrefabs[EventRow(5)].name, "Frost Runner");
    EXPECT_LT(c.enemyData.eventSpeedOfGear[EventRow(5)], c.enemyData.eventSpeedOfGear[EventRow(4)]);
    // Levels 33, 34 and 100 read the same rival row; it exists in all four arrays.
    const int row = RivalDataRow(100);
    EXPECT_EQ(RivalDataRow(33), row);
    EXPECT_LT(row, static_cast<int>(c.enemyData.numberOfGear.size()));
    // Levels 11 to 15: sky, fog and both road textures of group 2 exist.
    const int skies = static_cast<int>(c.mapPool.skyboxMaterials.size());
    EXPECT_EQ(skies, 8);
    const int g = EnvironmentGroup(13, skies);
    EXPECT_EQ(c.mapPool.skyboxMaterials[g].name, "Golden Hour");
    EXPECT_EQ(c.mapPool.roadTextures[RoadTextureIndex(g, true)].path, "RoadTextures/Group2_B");
    EXPECT_EQ(c.mapPool.skyboxMaterials[EnvironmentGroup(41, skies)].name,
              c.mapPool.skyboxMaterials[0].name);
}

}  // namespace

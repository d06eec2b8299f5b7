// Chest keys: the levels that get one, where it falls, and the lane rule the
// three spawners share.
#include "controls/hazards/chest_spawner.h"

#include <string>

#include "content/road_mesh.h"
#include "controls/hazards/meshcalculater.h"
#include "controls/hazards/money_spawner.h"
#include "engine/resources/resources.h"
#include "hazards_fixture.h"
#include "race/race_content.h"
#include "race/race_modes.h"

namespace hazards_test {
namespace {

TEST(ChestKeyLevels, FrequencySwitchAndModes) {
    struct Case {
        int level;
        bool on;
        int frequency;
        bool bonus, chase;
        bool key;
    } cases[] = {
        {1, true, 2, false, false, false},  {2, true, 2, false, false, true},
        {3, true, 2, false, false, false},  {4, true, 2, false, false, true},
        {6, true, 2, false, false, true},   {4, true, 2, true, false, false},  // bonus level
        {4, true, 2, false, true, false},                                      // chase
        {4, false, 2, false, false, false},                                    // switch off
        {9, true, 3, false, false, true},   {10, true, 3, false, false, false},
        {3, true, 0, false, false, false},  // 0 leaves the level itself: never 0 above level 0
        {7, true, -1, false, false, true},  // −1 divides everything
        {4, true, -2, false, false, true},  // truncated remainder: sign of the level
        {3, true, -2, false, false, false}, {0, true, -1, false, false, false},  // level 0 never
    };
    for (const Case& c : cases)
        EXPECT_EQ(chestSpawner::KeyLevel(c.level, c.on, c.frequency, c.bonus, c.chase), c.key)
            << "level " << c.level << " frequency " << c.frequency << " bonus " << c.bonus
            << " chase " << c.chase;
}

class ChestKeyTest : public HazardsFixture {
  protected:
    std::shared_ptr<content::LevelAssetCreate> LevelData() {
        return engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    }
    static std::vector<GameObject*> Keys() { return GameObject::FindGameObjectsWithTag("ches"); }
};

TEST_F(ChestKeyTest, KeyFallsOverTheSecondHalfOnEveryOtherLevel) {
    // Level 2 as an ordinary race: the chase there has no key.
    Remote(R"({"chest_on": true, "chest_key_frequency": 2, "ontherun_open_level_two": false})");
    for (int level : {2, 3, 4}) {
        Load(level);
        Step(1);  // the spawners' first frame
        std::vector<GameObject*> keys = Keys();
        if (level % 2 == 1) {
            EXPECT_TRUE(keys.empty()) << "level " << level;
            continue;
        }
        // One key, though every lane's road piece carries the spawner.
        ASSERT_EQ(keys.size(), 1u) << "level " << level;
        const float d = content::RoadLength(LevelData()->roadPrefabs[level - 1]);
        const engine::Vector3 p = keys[0]->transform()->position();
        EXPECT_EQ(keys[0]->name, "Chest Key");
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        EXPECT_NEAR(p.y, 100.0f, 0.1f);
        EXPECT_GE(p.z, 0.5f * d);
        EXPECT_LE(p.z, d);
    }
}

TEST_F(ChestKeyTest, NoKeyWhenTheRemoteSwitchIsOff) {
    Load(2);
    Step(1);
    EXPECT_TRUE(Keys().empty());
}

// A spawner on a hand-made road piece of `piece`, placed `offset` from firstRoadPos.
class LaneRuleTest : public ChestKeyTest {
  protected:
    int Spawned(const std::string& kind, engine::Vector3 offset, const char* tag) {
        auto data = LevelData();
        const content::RoadPiece& piece = data->roadPrefabs[7];  // "Road 08" has all three kinds
        const content::PickupRecord* key = nullptr;
        for (const auto& s : piece.spawners)
            if (s.kind == "chestSpawner") key = &s.pickup;
        const int before = CountTagged(tag);
        GameObject* marker = nullptr;
        {
            engine::World::BuildScope build(world);
            HandMadeRoad(piece, data->firstRoadPos + offset, kind, &marker);
            if (kind == "moneySpawner") marker->AddComponent<moneySpawner>();
            if (kind == "chestSpawner") marker->AddComponent<chestSpawner>()->Key = *key;
            if (kind == "meshcalculater") marker->AddComponent<meshcalculater>()->Key = *key;
        }
        Step(1);
        return CountTagged(tag) - before;
    }
};

TEST_F(LaneRuleTest, OnlyTheRoadAtFirstRoadPosSpawns) {
    Remote(R"({"chest_on": true, "chest_key_frequency": -1})");
    Load(1);  // Road 01 has no spawners of its own
    Step(1);
    struct Kind {
        const char* kind;
        const char* tag;
        int count;
    } kinds[] = {
        {"moneySpawner", "Money", 10}, {"chestSpawner", "ches", 1}, {"meshcalculater", "ches", 1}};
    const engine::Vector3 offsets[] = {
        {0, 0, 0},      {0, 0, 1e-3f},
        {1e-6f, 0, 0},               // closer than the engine's own vector equality tells apart
        {0, -1e-6f, 0}, {-5, 0, 0},  // the first rival's lane
    };
    for (const Kind& k : kinds)
        for (const engine::Vector3& o : offsets) {
            const bool exact = o.x == 0.0f && o.y == 0.0f && o.z == 0.0f;
            EXPECT_EQ(Spawned(k.kind, o, k.tag), exact ? k.count : 0)
                << k.kind << " at offset (" << o.x << ", " << o.y << ", " << o.z << ")";
        }
}

TEST_F(LaneRuleTest, NoChestKeyInTheChaseOrOnABonusLevel) {
    Remote(R"({"chest_on": true, "chest_key_frequency": -1})");
    Load(1);
    Step(1);
    RaceModes::OnTheRunActive = true;
    EXPECT_EQ(Spawned("chestSpawner", {}, "ches"), 0);
    RaceModes::OnTheRunActive = false;
    RaceModes::BonusActivation = true;
    EXPECT_EQ(Spawned("chestSpawner", {}, "ches"), 0);
    RaceModes::BonusActivation = false;
    EXPECT_EQ(Spawned("chestSpawner", {}, "ches"), 1);
}

}  // namespace
}  // namespace hazards_test

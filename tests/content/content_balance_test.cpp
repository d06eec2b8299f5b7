// How the shipped content is meant to play: cars get better by class, rivals
// get harder with the level, roads make races of drag-strip length.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "content/content_indexing.h"
#include "content/content_loader.h"
#include "content/road_mesh.h"
#include "content_fixture.h"

using namespace content;

namespace {

// The suite loads the shipped assets once and its tests share the result through c(), which hands
// out a const reference so that no test can change what the next one reads.
class ShippedContent : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        load_ = new ContentLoad(LoadContent(content_test::ShippedAssets()));
        ASSERT_TRUE(load_->ok());
    }
    static void TearDownTestSuite() { delete load_; }
    const ContentSet& c() const { return load_->content; }
    static ContentLoad* load_;
};
ContentLoad* ShippedContent::load_ = nullptr;

// The built-in rival power per level, in percent (the remote table's default
// list): the rival rows were authored against it.
float DefaultRivalCoefficient(int level) {
    // Entry 0 belongs to level 1, so level 2 gives 200 / 100 = 2.0 and level 11 gives 5.5. The
    // level must be at least 1, or the index goes negative.
    static const int percent[] = {100, 200, 200, 200, 250, 250, 300, 200, 250, 150, 550};
    if (level - 1 < 11) return percent[level - 1] / 100.0f;
    // Levels 12 to 41 get 3.0 and later levels drop to 1.0.
    return level - 1 < 41 ? 3.0f : 1.0f;
}

// Two rules are checked per statistic. Within a class no car falls below the one before it in
// index order, and the weakest car of a class beats the best of the class below. Cars whose class
// is not in the order list are passed over.
TEST_F(ShippedContent, CarStatisticsRiseByClass) {
    const std::pair<const char*, std::function<float(const CarRecord&)>> stats[] = {
        {"MaxSpeed", [](const CarRecord& r) { return r.stats.MaxSpeed; }},
        {"TopSpeed", [](const CarRecord& r) { return r.stats.TopSpeed; }},
        {"SpeedOfGear", [](const CarRecord& r) { return r.stats.SpeedOfGear; }},
        {"MaxSpeedOfGear", [](const CarRecord& r) { return r.stats.MaxSpeedOfGear; }},
        {"NitroTime", [](const CarRecord& r) { return r.stats.NitroTime; }},
        {"TopNitroTime", [](const CarRecord& r) { return r.stats.TopNitroTime; }},
        {"engineTorque", [](const CarRecord& r) { return r.torque.engineTorque; }},
        {"GearCount", [](const CarRecord& r) { return static_cast<float>(r.stats.GearCount); }},
    };
    const CarClass order[] = {CarClass::Rare, CarClass::Epic, CarClass::Unique};
    for (const auto& [name, stat] : stats) {
        float previousMax = -1e9f;
        for (CarClass cls : order) {
            float lo = 1e9f, hi = -1e9f, last = -1e9f;
            for (int i = 0; i < kPlayerCarCount; ++i) {
                if (CarClassOf(i) != cls) continue;
                float v = stat(c().levelData.playerPrefabs[i]);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                EXPECT_GE(v, last) << name << " falls at car " << i << " within its class";
                last = v;
            }
            // Gear counts are small whole numbers, so a class may start at the count where the one
            // below it ended. The string_view makes this a comparison of text, not of pointers.
            if (std::string_view(name) == "GearCount")
                EXPECT_GE(lo, previousMax) << name << " of class " << static_cast<int>(cls);
            else
                EXPECT_GT(lo, previousMax) << name << " of class " << static_cast<int>(cls);
            previousMax = hi;
        }
    }
}

TEST_F(ShippedContent, RivalsGetHarderWithTheLevel) {
    const EnemyAssetCreate& e = c().enemyData;
    float lastSpeed = 0, lastTorque = 0, lastDelay = 1e9f;
    int lastGears = 0;
    // Level 41 is the last with the 3.0 coefficient; at 42 it falls to 1.0 and the power could
    // drop.
    for (int level = 2; level <= 41; ++level) {
        // Levels 33 to 41 share row 33, so there only the level bonus still grows.
        const int row = RivalDataRow(level);
        const float k = DefaultRivalCoefficient(level);
        // The bonus is 0.0125 * 41 = 0.5125 at level 41, far from its cap of 1.6. The coefficient
        // does not rise steadily: it falls from 3.0 at level 7 to 2.0 at level 8, so row 8 must be
        // about half as large again as row 7 to pass.
        const float speed = e.speedOfGear[row] * k + std::clamp(0.0125f * level, 0.0f, 1.6f);
        const float torque = e.engineTorque[row] * k + std::clamp(0.02f * level, 0.0f, 2.2f);
        EXPECT_GE(speed, lastSpeed) << "level " << level;
        EXPECT_GE(torque, lastTorque) << "level " << level;
        EXPECT_LE(e.gearDelayTime[row], lastDelay) << "level " << level;
        EXPECT_GE(e.numberOfGear[row], lastGears) << "level " << level;
        lastSpeed = speed;
        lastTorque = torque;
        lastDelay = e.gearDelayTime[row];
        lastGears = e.numberOfGear[row];
    }
    // The event rows rise over a run's stages 1, 2, 3, 4 (entries 1, 2, 3, 0).
    const int stages[] = {1, 2, 3, 0};
    // The last pass compares entry 0, the fourth stage, with entry 3.
    for (int s = 1; s < 4; ++s) {
        EXPECT_GT(e.eventSpeedOfGear[stages[s]], e.eventSpeedOfGear[stages[s - 1]]);
        EXPECT_GT(e.eventEngineTorque[stages[s]], e.eventEngineTorque[stages[s - 1]]);
    }
}

TEST_F(ShippedContent, OrdinaryRoadsAreDragStripsWithAFinishRamp) {
    for (const RoadPiece& p : c().levelData.roadPrefabs) {
        const float length = RoadLength(p);
        EXPECT_GE(length, 400.0f) << p.name;
        EXPECT_LE(length, 900.0f) << p.name;
        EXPECT_GE(p.finishRamp.blocks.size(), 5u) << p.name;
        EXPECT_LE(p.finishRamp.blocks.size(), 8u) << p.name;
        EXPECT_FLOAT_EQ(p.finishRamp.blocks.back().start + p.finishRamp.blocks.back().length,
                        p.finishRamp.length)
            << p.name << ": a car rolling to the ramp's end still stops on a block";
    }
    // The early levels teach the gearbox on an empty road; traps come later.
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(c().levelData.roadPrefabs[i].traps.empty()) << i;
    // The first 11 pieces must be free of traps, so these 20 have to come from index 11 onwards.
    int withTraps = 0;
    for (const RoadPiece& p : c().levelData.roadPrefabs) withTraps += !p.traps.empty();
    EXPECT_GE(withTraps, 20);
}

}  // namespace

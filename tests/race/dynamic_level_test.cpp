/*
 * Checks the component that swaps a road piece in the shared level data. Both tests install the
 * race content, fill the component's list, run one frame and then load the level data by its path,
 * as a later reader would. Six pieces replace entry 1, the road of level two, with the last one
 * supplied; three pieces log an error and leave it alone.
 */
#include "race/dynamic_level.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "race/race_content.h"
#include "race_fixture.h"

using race_test::RaceFixture;

namespace {

class DynamicLevelTest : public RaceFixture {
  protected:
    void TearDown() override {
        engine::Resources::ClearCache();  // the swap edits the shared level data
        RaceFixture::TearDown();
    }
};

TEST_F(DynamicLevelTest, SwapsTheRoadOfLevelTwoForEveryLaterReader) {
    RaceContent::Install();
    auto* tester = engine::GameObject::Create("DynamicLevel")->AddComponent<DynamicLevel>();
    // The pieces are numbered so that the check can tell which of them was taken.
    for (int i = 0; i < 6; ++i) {
        content::RoadPiece p;
        p.name = "Test piece " + std::to_string(i);
        p.surface = {{120.0f, 4.6f, 0.0f, 0.5f}};
        p.finishRamp.blocks = {{0.0f, 48.0f, 1}};
        tester->allroads.push_back(p);
    }
    world.Frame(kFrame);
    auto level = engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    EXPECT_EQ(level->roadPrefabs[1].name, "Test piece 5");
    EXPECT_EQ(level->roadPrefabs[0].name, "Road 01");
}

TEST_F(DynamicLevelTest, TooFewPiecesIsAnErrorAndChangesNothing) {
    RaceContent::Install();
    auto* tester = engine::GameObject::Create("DynamicLevel")->AddComponent<DynamicLevel>();
    tester->allroads.resize(3);
    // The capture has to exist before the frame in which the error is logged.
    engine::LogCapture log;
    world.Frame(kFrame);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DynamicLevel needs 6 road pieces"));
    auto level = engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    EXPECT_EQ(level->roadPrefabs[1].name, "Road 02");
}

}  // namespace

/*
 * Loads levels and checks what the level controller has made of them: lanes, rivals, road piece,
 * sky and fog, start screen and finish line. Most tests set the stored level, remote values,
 * country or chase flag first and then call Load, because the scene is built from them; some go on
 * to tap the start button and step through the countdown. The finish line tests skip Load and put
 * a bare LevelManager beside a road built by hand. Much of the state is static or in shared
 * resources, so a test that edits a shared asset has to clear the resource cache.
 */
#include "race/level_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/content_indexing.h"
#include "content/road_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"
#include "engine/ui/horizontal_layout_group.h"
#include "publisher/outbox_json.h"
#include "race/car_builder.h"
#include "race/finish_block.h"
#include "race/level_structure_panel.h"
#include "race/play_area.h"
#include "race/prefab.h"
#include "race/progress_bar_handle.h"
#include "race/race_automation.h"
#include "race/race_content.h"
#include "race/race_modes.h"
#include "race/road_builder.h"
#include "race_fixture.h"
#include "scenes/race_prefabs.h"

using engine::GameObject;
using engine::Vector3;
using race_test::RaceFixture;

namespace {

class LevelFlowTest : public RaceFixture {};

// The five seconds are longer than the three in which level 3 counts down after the same tap, so a
// state that is still BeforeStart means no countdown is running. The shift then starts the race
// within half a second.
TEST_F(LevelFlowTest, LevelOneHasOneLaneNoRivalsAndWaitsForTheFirstShift) {
    LevelManager& lm = Load(1);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    EXPECT_EQ(Lanes(lm).size(), 1u);
    EXPECT_TRUE(lm.enemyList.empty());
    ASSERT_NE(lm.player, nullptr);
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    EXPECT_EQ(PlayArea::instance->controlScheme, ControlScheme::GearKnob);
    StepSeconds(5);  // no countdown on level 1: only a control input starts the race
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    EXPECT_EQ(RaceAutomation::Shift(1), "");
    StepSeconds(0.5f);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
}

TEST_F(LevelFlowTest, EveryFifthLevelIsABossInTheSecondLane) {
    for (int level : {5, 10, 15}) {
        SCOPED_TRACE(level);
        LevelManager& lm = Load(level);
        EXPECT_TRUE(lm.bossLevel);
        EXPECT_EQ(Lanes(lm).size(), 2u);
        ASSERT_EQ(lm.enemyList.size(), 1u);
        GameObject* boss = lm.enemyList[0];
        // rfind with start position 0 can only match at the beginning, so this tests for the
        // prefix "Boss ".
        EXPECT_EQ(boss->name.rfind("Boss ", 0), 0u) << boss->name;
        const auto& bosses = lm.levelObject->bossPrefabs;
        // The record is picked with the content helper, which takes the level and the length of
        // the boss list, so the test needn't know which boss belongs to which level.
        const auto& record =
            bosses[content::BossPrefabIndex(level, static_cast<int>(bosses.size()))];
        // The second lane lies 5 units to the left of the first, and the boss starts 2 units ahead
        // of its stored position.
        EXPECT_NEAR(boss->transform()->position().x, record.position.x - 5.0f, 1e-3f);
        EXPECT_NEAR(boss->transform()->position().z, record.position.z + 2.0f, 1e-3f);
        ASSERT_EQ(lm.enemyProgressBars.size(), 1u);
        EXPECT_EQ(lm.enemyProgressBars[0]->carTransform, boss->transform());
    }
}

TEST_F(LevelFlowTest, LevelSixHasThreeDifferentRivalsNamedDownwardInLanesOneToThree) {
    LevelManager& lm = Load(6);
    EXPECT_EQ(Lanes(lm).size(), 4u);
    ASSERT_EQ(lm.enemyList.size(), 3u);
    // Three prototypes were used up, none of the first three.
    const auto& prefabs = lm.levelObject->enemyPrefabs;
    EXPECT_EQ(lm.enemiesTempList.size(), prefabs.size() - 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(std::find(lm.enemiesTempList.begin(), lm.enemiesTempList.end(), &prefabs[i]),
                  lm.enemiesTempList.end());
    // Names s, s - 1, s - 2 of the name list.
    auto first = std::find(lm.nameDatas.begin(), lm.nameDatas.end(), lm.enemyList[0]->name);
    ASSERT_NE(first, lm.nameDatas.end());
    const long s = first - lm.nameDatas.begin();
    // The third rival's name is at s - 2, so a smaller s would index before the start of the list.
    ASSERT_GE(s, 2);
    EXPECT_EQ(lm.enemyList[1]->name, lm.nameDatas[s - 1]);
    EXPECT_EQ(lm.enemyList[2]->name, lm.nameDatas[s - 2]);
    // Lanes 1..3, two units ahead of each car's stored start.
    std::set<float> lanes;
    // Rounding gives whole numbers that can be compared exactly. As a set keeps equal values once,
    // two rivals in the same lane would leave fewer than three entries and fail the comparison.
    for (GameObject* e : lm.enemyList) lanes.insert(std::round(e->transform()->position().x));
    EXPECT_EQ(lanes, (std::set<float>{-15, -10, -5}));
    EXPECT_EQ(lm.enemyProgressBars.size(), 3u);
}

TEST_F(LevelFlowTest, LevelsPastTheRoadListCycleThroughPiecesTenToThirtyFour) {
    // Level 35 is the last with a piece of its own, index 34. From 36 to 60 the piece is the level
    // less 26, so 36 gives 10 and 60 gives 34. Level 61 is expected to go back to piece 20, not to
    // 10.
    struct Case {
        int level, piece;
    } cases[] = {{36, 10}, {60, 34}, {61, 20}, {35, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelManager& lm = Load(c.level);
        // The expected pieces hold only for a list of this length, so it is checked before them.
        ASSERT_EQ(lm.goroad->size(), 35u);
        EXPECT_EQ(lm.roadPieceIndex, c.piece);
        EXPECT_EQ(Lanes(lm)[0]->name, (*lm.goroad)[c.piece].name);
    }
}

TEST_F(LevelFlowTest, StartButtonHidesTheStartScreenReportsTheStartAndCountsDown) {
    LevelManager& lm = Load(3);
    // Throws away what loading the level reported, so that the single event counted below is the
    // one from the tap.
    Orvex::DrainRecorded();
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    EXPECT_FALSE(PlayArea::instance->gameObject()->activeSelf());
    for (ProgressBarHandle* bar : lm.enemyProgressBars)
        EXPECT_TRUE(bar->gameObject()->activeSelf());
    std::vector<OutboxRecord> events = Orvex::DrainRecorded();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "levelStarted");
    EXPECT_EQ(events[0].level, 3);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    // The tap alone leaves the state at BeforeStart; three seconds of frames are enough for the
    // countdown to reach Normal.
    StepSeconds(3.0f);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    // The start button is gone with the start screen.
    EXPECT_FALSE(Tap("PlayArea.LevelStarter").ok);
}

// The control scheme of a level: both remote scheme switches off.
TEST_F(LevelFlowTest, PedalLevelsAreTheOrdinaryOnesOfACarWithPedals) {
    // Each gear knob case has its own reason: level 1, the boss levels 5 and 10, and on level 3 a
    // car without pedals. SchemeFor is static, so no level has to be loaded.
    struct Case {
        int level;
        bool carPedals;
        ControlScheme want;
    } cases[] = {{1, true, ControlScheme::GearKnob},  {2, true, ControlScheme::Pedals},
                 {4, true, ControlScheme::Pedals},    {5, true, ControlScheme::GearKnob},
                 {3, false, ControlScheme::GearKnob}, {10, true, ControlScheme::GearKnob}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayArea::SchemeFor(c.level, c.carPedals, false), c.want) << c.level;
    EXPECT_EQ(PlayArea::SchemeFor(3, true, true), ControlScheme::GearKnob);  // the event scene
}

TEST_F(LevelFlowTest, EnvironmentGroupGivesSkyFogAndOneOfItsTwoRoadTextures) {
    Remote(R"({"enviroment_popup_on": false})");  // its preview would switch the camera's sky on
    LevelManager& lm = Load(12);                  // levels 11 to 15: group 2
    const auto& pool = *lm.mapPool;
    ASSERT_NE(engine::RenderSettings::skybox, nullptr);
    EXPECT_EQ(engine::RenderSettings::skybox->GetColor("_Color1"), pool.skyboxMaterials[2].color1);
    EXPECT_EQ(engine::RenderSettings::skybox->GetColor("_Color2"), pool.skyboxMaterials[2].color2);
    EXPECT_EQ(engine::RenderSettings::fogColor, pool.fogColors[2]);
    const std::string tex = lm.roadMaterial->mainTexture();
    // Each group owns two neighbouring textures: group 2 has 2 * 2 = 4 and 5. Either is accepted,
    // as the test doesn't fix which one is picked.
    EXPECT_TRUE(tex == pool.roadTextures[4].path || tex == pool.roadTextures[5].path) << tex;
    // With no country chosen the sky comes from the render settings, and the camera's own skybox
    // stays off.
    EXPECT_FALSE(lm.skybox->enabled());
}

TEST_F(LevelFlowTest, CountryEnvironmentTurnsOnTheCameraSkyAndWinterItsRoadAndFog) {
    Remote(R"({"enviroment_popup_on": false})");  // its preview would show another sky
    // Countries count from 1 and the materials from 0, so country 3 shows entry 2 and country 9
    // below shows entry 8.
    GameManager::selectedCountryIndex = 3;
    LevelManager& lm = Load(4);
    ASSERT_TRUE(lm.skybox->enabled());
    EXPECT_EQ(lm.skybox->material->GetColor("_Color1"), lm.mapPool->CountryMaterial[2].color1);

    // Country 9 is the winter one. Besides its sky it brings its own road texture and fog, and it
    // switches the trail flag on.
    GameManager::selectedCountryIndex = 9;
    LevelManager& winter = Load(4);
    EXPECT_EQ(winter.roadMaterial->mainTexture(), winter.mapPool->SpecialRoadMAT[0].path);
    EXPECT_EQ(engine::RenderSettings::fogColor, winter.mapPool->ChristmasFog);
    EXPECT_EQ(GameManager::ChrsimasTrailActive(), 1);
    EXPECT_EQ(winter.skybox->material->GetColor("_Color1"),
              winter.mapPool->CountryMaterial[8].color1);
}

// Level 4 belongs to group 0, as (4 - 1) / 5 = 0. A camera sky that is off and the colour of
// material 0 together show that the stored country 3 was not applied.
TEST_F(LevelFlowTest, AfterARestartTheFirstRaceShowsTheLevelsOwnEnvironment) {
    GameManager::SetSelectedCountryIndex(3);      // chosen in the last run, and stored
    engine::AppStatics::ResetAll();               // what an application restart resets
    Remote(R"({"enviroment_popup_on": false})");  // its preview would show another sky
    LevelManager& lm = Load(4);
    EXPECT_FALSE(lm.skybox->enabled());
    EXPECT_EQ(engine::RenderSettings::skybox->GetColor("_Color1"),
              lm.mapPool->skyboxMaterials[0].color1);
}

TEST_F(LevelFlowTest, AChaseRaceHasOnlyTheFleeingCarReportsItsOwnCounterAndCyclesInThrees) {
    // The flag is set before Load, which then builds a single lane with the fleeing car as the
    // only entry in the rival list.
    RaceModes::OnTheRunActive = true;
    GameManager::SetOnTheRunLevel(2);
    LevelManager& lm = Load(7);
    ASSERT_EQ(lm.enemyList.size(), 1u);
    EXPECT_EQ(lm.enemyList[0], lm.fleeingCar);
    EXPECT_EQ(Lanes(lm).size(), 1u);
    EXPECT_EQ(engine::RenderSettings::skybox,
              engine::Resources::Load<engine::Material>("Skybox/SkyboxOntheRun"));
    EXPECT_EQ(LevelStructurePanel::instance->structureLayout->transform()->childCount(), 3);
    Orvex::DrainRecorded();
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    std::vector<OutboxRecord> events = Orvex::DrainRecorded();
    ASSERT_EQ(events.size(), 1u);
    // The level is 7 and the chase counter 2, two different numbers, so this shows which of them
    // the event carries.
    EXPECT_EQ(events[0].level, 2);
    EXPECT_EQ(ToJson(events[0].params), nlohmann::ordered_json({{"OntheRun", "Level"}}));
}

TEST_F(LevelFlowTest, RivalCountFollowsTheRemoteListWithThreeBeyondIt) {
    // Entry n of the list belongs to level n, so level 2 reads 2 and level 3 reads 7. Level 45 is
    // past the list as well but is a multiple of five, and a boss level has one rival.
    Remote(R"({"enemyCountInLevel": "0|2|7", "ontherun_open_level_two": false})");
    struct Case {
        int level, rivals;
    } cases[] = {
        {2, 2}, {3, 3}, {4, 3}, {44, 3}, {45, 1}};  // 7 is cut to 3; 4 and 44 are past the list
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.level).enemyList.size(), static_cast<size_t>(c.rivals)) << c.level;
}

TEST_F(LevelFlowTest, DebugColourOverrideUsesTheTextsOrFallsBackToTheGroup) {
    // The switch and the three texts are static and are set before Load, which applies them. The
    // checks are EXPECTs, so a wrong colour still lets the test reach the cache clearing at its
    // end.
    LevelManager::colorChanger = true;
    LevelManager::debugSkyColor1 = "FF0000";
    LevelManager::debugSkyColor2 = "12345";  // not six digits: the group's own colour
    LevelManager::debugFogColor = "00ff00";
    LevelManager& lm = Load(1);
    EXPECT_EQ(engine::RenderSettings::skybox->GetColor("_Color1"), engine::Color(1, 0, 0));
    EXPECT_EQ(engine::RenderSettings::skybox->GetColor("_Color2"),
              lm.mapPool->skyboxMaterials[0].color2);
    EXPECT_EQ(engine::RenderSettings::fogColor, engine::Color(0, 1, 0));
    // The fog text also goes into the event fog colour of the map pool, which is a shared asset.
    EXPECT_EQ(lm.mapPool->eventFogColor, engine::Color(0, 1, 0));
    engine::Resources::ClearCache();  // the override wrote into the shared map pool
}

// FinishLineSpawner on a hand-built road: one lane of piece 0 under "RoadHolder".
class FinishLineTest : public RaceFixture {
  protected:
    // The content is installed before the level data are loaded from it, and the prefabs are
    // registered before a test spawns the line. No level is loaded and no frame is run here, so
    // the LevelManager has only what the tests give it.
    void SetUp() override {
        RaceFixture::SetUp();
        RaceContent::Install();
        RegisterRacePrefabs();
        pieces = engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
        const content::RoadPiece& piece = pieces->roadPrefabs[0];
        holder = GameObject::Create("RoadHolder");
        RoadBuilder::Build(piece, RoadGeometry::Of(piece), std::make_shared<engine::Material>(),
                           holder, {0, 0, 0});
        // The end point is worked out from the piece alone. It can be compared with world
        // positions because the lane is built at offset zero.
        end = content::RoadEndPoint(piece);
        lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    }
    // Keeps the level data alive for as long as the test uses them.
    std::shared_ptr<content::LevelAssetCreate> pieces;
    GameObject* holder = nullptr;
    LevelManager* lm = nullptr;
    Vector3 end;
};

TEST_F(FinishLineTest, LineSpansTheLanesOfTheRivalCountAndCentresItsMarkers) {
    // Lanes are added towards negative x, so the line moves left with each further rival, from 7.1
    // with none to -3.25 with three.
    struct Case {
        int level, rivals;
        float x;
    } cases[] = {{1, 0, 7.1f}, {2, 1, 3.95f}, {9, 2, 0.1f}, {6, 3, -3.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameManager::SetLevel(c.level);
        // The table relies on these levels having these rival counts. If the content changes, the
        // test stops here and not at a puzzling x.
        ASSERT_EQ(lm->EnemyCountInLevel(), c.rivals);
        lm->FinishLineSpawner(holder);
        ASSERT_NE(lm->finishLine, nullptr);
        EXPECT_FLOAT_EQ(lm->finishZPos, end.z);
        engine::Transform* line = lm->finishLine->transform();
        EXPECT_NEAR(line->position().x, c.x, 1e-4f);
        EXPECT_NEAR(line->position().y, end.y, 1e-4f);
        // The markers are children 1 to 3. They have to stay at world x = 0 although their parent
        // sits at a different x in each case.
        for (int i = 1; i <= 3; ++i) EXPECT_NEAR(line->GetChild(i)->position().x, 0.0f, 1e-4f);
        // Removes the line at once, so that the next case starts from the bare road again.
        engine::World::instance().DestroyImmediate(lm->finishLine);
    }
}

TEST_F(FinishLineTest, LineIsRaisedWhenSomethingStandsWithinTenUnitsBehindTheEnd) {
    GameManager::SetLevel(9);
    GameObject* lip = GameObject::Create("Lip");
    // The unit cube's centre is 8 behind the end, inside the reach of 10, and the line goes up by
    // 2. Moved to 12 behind, its nearest face is still 11.5 away and the line stays at the height
    // of the road's end.
    lip->transform()->SetPosition({2.0f, end.y + 0.5f, end.z - 8.0f});
    lip->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    // This call finds the road by its name and the later one gets the object itself, so both ways
    // of calling the spawner are used.
    lm->FinishLineSpawner("RoadHolder");
    ASSERT_NE(lm->finishLine, nullptr);
    EXPECT_NEAR(lm->finishLine->transform()->position().y, end.y + 2.0f, 1e-4f);

    lip->transform()->SetPosition({2.0f, end.y + 0.5f, end.z - 12.0f});  // out of reach now
    engine::World::instance().DestroyImmediate(lm->finishLine);
    lm->FinishLineSpawner(holder);
    EXPECT_NEAR(lm->finishLine->transform()->position().y, end.y, 1e-4f);
}

TEST(FindLastVerticOfRoadTest, HighestVertexOfTheFarthestEdge) {
    // The running maximum starts at 0: vertices behind z = 0 never count.
    std::vector<Vector3> list = {{0, 5, -3}, {1, 0, 10}, {2, 1, 20},
                                 {3, 4, 20}, {4, 2, 20}, {5, 9, 15}};
    // The farthest z rises to 10 and then to 20, where three vertices tie. The result takes x = 4
    // from the last of them and y = 4 from the second, so it needn't be a vertex of the list. The
    // vertex with y = 9 is only at z = 15 and doesn't count.
    Vector3 p = LevelManager::FindLastVerticOfRoad(list, nullptr);
    EXPECT_EQ(p, Vector3(4, 4, 20));  // x of the last candidate, the greatest y at the end
}

TEST_F(FinishLineTest, FinishBlocksCarryRisingFactorsAndFireTheirTwoConfetti) {
    GameObject* road = holder->transform()->GetChild(0)->gameObject();
    std::vector<FinishBlock*> blocks = road->GetComponentsInChildren<FinishBlock>();
    // With fewer than two blocks the comparison below would have nothing to compare.
    ASSERT_GE(blocks.size(), 2u);
    for (size_t i = 1; i < blocks.size(); ++i) EXPECT_GT(blocks[i]->factor, blocks[i - 1]->factor);
    for (FinishBlock* b : blocks) EXPECT_TRUE(b->gameObject()->CompareTag("FinishBlock"));
    // The factors rise along the list, so the last block has the highest one.
    FinishBlock* top = blocks.back();
    top->ConfettiFire();
    engine::Transform* mom = top->confettiMom->transform();
    for (int i = 0; i < mom->childCount(); ++i) {
        // Factors count from 1 and each owns two neighbouring children: factor 3 would play
        // children 4 and 5. The other children have to stay still.
        bool mine = i == 2 * top->factor - 2 || i == 2 * top->factor - 1;
        EXPECT_EQ(
            mom->GetChild(i)->gameObject()->GetComponent<engine::ParticleSystem>()->isPlaying(),
            mine)
            << i;
    }
}

}  // namespace

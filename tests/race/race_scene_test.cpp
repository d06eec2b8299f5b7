/*
 * Builds the real race scene through RaceFixture and checks what other code relies on: UI paths
 * and handler names, the shop lock, scene reloads, the automation's state report and when the
 * profile is saved. Most tests load a level, which also runs the first frame, and then read the
 * static instances or resolve objects by path. Remote values and the profile store have to be in
 * place before that load, because the scene is built from them.
 */
#include "scenes/race_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/ui/text.h"
#include "engine/ui/ui_path.h"
#include "race/play_area.h"
#include "race/race_automation.h"
#include "race_fixture.h"

using race_test::RaceFixture;

namespace {

class RaceSceneTest : public RaceFixture {};

// The paths docs/ui-paths.md lists, and their handlers.
TEST_F(RaceSceneTest, DocumentedPathsAndHandlersExist) {
    Load(3);
    for (const char* path :
         {"Canvas/PlayArea", "Canvas/PlayArea/StartButton", "Canvas/PlayArea/ShopButton",
          "Canvas/PlayArea/ShopLock", "Canvas/PlayArea/GarageButton",
          "Canvas/PlayArea/Level/LevelText", "Canvas/CashPanel/Text",
          "Canvas/PlayArea/LevelStructurePanel/Strip/Slider",
          "Canvas/PlayArea/LevelStructurePanel/Strip/Circles/Circle5", "Canvas/StartCountdown",
          "Canvas/ProgressPanel/PlayerBar"}) {
        // A failed lookup carries its reason in error, which is printed so that the missing path
        // can be told from the others in the loop.
        engine::UiLookup found = engine::UiPath::Resolve(path);
        EXPECT_TRUE(found) << found.error;
    }
    for (const char* handler : {"PlayArea.LevelStarter", "PlayArea.ShopButtonHandleEvent",
                                "PlayArea.GarageButtonHandleEvent"}) {
        engine::UiLookup found = engine::HandlerTargets::Find(handler);
        EXPECT_TRUE(found) << found.error;
    }
    // The shop and garage buttons open their screens over the start screen.
    EXPECT_TRUE(Tap("PlayArea.ShopButtonHandleEvent").ok);
    EXPECT_TRUE(engine::UiPath::Resolve("ShopCanvas/Shop").object->activeInHierarchy());
    EXPECT_TRUE(Tap("ShopHUD.ShopPanelCloserHandleEvent").ok);
    EXPECT_TRUE(Tap("PlayArea.GarageButtonHandleEvent").ok);
    EXPECT_TRUE(engine::UiPath::Resolve("ShopCanvas/Garage").object->activeInHierarchy());
    // The start screen itself stays active underneath; opening the garage does not switch it off.
    EXPECT_TRUE(engine::UiPath::Resolve("Canvas/PlayArea").object->activeSelf());
}

TEST_F(RaceSceneTest, ALockedShopShowsItsUnlockLevelInsteadOfTheButton) {
    // Set before Load, since the lock is decided for the scene being loaded. Level 3 is the last
    // locked level and level 4 the first open one.
    Remote(R"({"shoplock_on": true, "shop_unlock_level": 4})");
    Load(3);
    EXPECT_TRUE(PlayArea::lockactive);
    EXPECT_FALSE(engine::UiPath::Resolve("Canvas/PlayArea/ShopButton").object->activeSelf());
    engine::GameObject* badge = engine::UiPath::Resolve("Canvas/PlayArea/ShopLock").object;
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(badge->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>()->text,
              "LEVEL 4");
    // The unlock level itself counts as unlocked, so the comparison is inclusive: 4 against 4
    // shows the button.
    Load(4);
    EXPECT_FALSE(PlayArea::lockactive);
    EXPECT_TRUE(engine::UiPath::Resolve("Canvas/PlayArea/ShopButton").object->activeSelf());
}

TEST_F(RaceSceneTest, ProfileSurvivesReloadsAndTheNextRaceIsBuiltAfresh) {
    Load(3);
    // Kept to compare by address after the reload: the same manager object has to survive, not an
    // equal one.
    GameManager* manager = GameManager::instance;
    engine::GameObject* firstRoad = LevelManager::instance->roadHolder;
    EXPECT_EQ(GameManager::SessionStart(), 0);
    world.LoadScene(0);  // at the end of the frame, as a level-end screen does
    // The first frame ends with the requested load; the second is the new scene's first frame, in
    // which the level is built.
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(GameManager::instance, manager);
    ASSERT_NE(LevelManager::instance, nullptr);
    EXPECT_NE(LevelManager::instance->roadHolder, firstRoad);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    // Building the scene again must not leave a second manager beside the surviving one, so the
    // roots that carry the component are counted.
    int managers = 0;
    for (engine::GameObject* root : world.roots())
        managers += root->GetComponent<GameManager>() != nullptr;
    EXPECT_EQ(managers, 1);
}

TEST_F(RaceSceneTest, StateAnswersNullsWithoutARaceAndTheRaceOnceBuilt) {
    // The fixture has registered the scene but not loaded it, so the optional fields must come
    // back unset instead of holding default values.
    RaceState none = RaceAutomation::State();
    EXPECT_EQ(none.gameState, std::nullopt);
    EXPECT_FALSE(none.player.has_value());
    EXPECT_FALSE(none.finishZ.has_value());
    EXPECT_EQ(RaceAutomation::GameStateName(), std::nullopt);

    LevelManager& lm = Load(6);
    RaceState s = RaceAutomation::State();
    EXPECT_EQ(s.gameState, "BeforeStart");
    EXPECT_EQ(s.level, 6);
    ASSERT_TRUE(s.player.has_value());
    EXPECT_EQ(s.player->gear, 0);
    EXPECT_TRUE(s.player->devir.has_value());
    ASSERT_EQ(s.rivals.size(), 3u);
    EXPECT_EQ(s.rivals[1].name, lm.enemyList[1]->name);
    // Rivals are reported in the order of enemyList, so index 1 must be the same car in both
    // lists.
    EXPECT_FLOAT_EQ(s.rivals[1].z, lm.enemyList[1]->transform()->position().z);
    EXPECT_FALSE(s.rivals[1].finished);
    EXPECT_EQ(s.finishZ, lm.finishZPos);
    // Nobody has finished yet, so the finishing order is still empty although four cars are on the
    // road.
    EXPECT_TRUE(s.leaderboard.empty());
    EXPECT_EQ(RaceAutomation::GameStateName(), "BeforeStart");
}

}  // namespace

namespace {

// On the start screen the nitro tank refills every second; the refill is
// saved when the menu is left, not written to disk every second while the
// player looks at the screen.
TEST_F(RaceSceneTest, AnIdleStartScreenWritesNothingAndKeepsItsRefill) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("revline-idle-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Replaces the in-memory store from SetUp with one on disk, before the scene loads, so that
    // writes can be seen in a file.
    engine::Store::Install(engine::ProfileStore::Open(dir / "profile.db"));
    ASSERT_TRUE(engine::Store::Current().persistent());
    // SQLite appends commits to this write-ahead log, so its size serves as the sign of a write.
    const fs::path wal = dir / "profile.db-wal";
    // A log that does not exist yet counts as size zero.
    const auto walSize = [&] { return fs::exists(wal) ? fs::file_size(wal) : 0u; };

    Load(4);
    StepSeconds(1.5f);  // the scene's own first writes are done
    const auto before = walSize();
    const float contentBefore = GameManager::NitroPercentage();
    // Ten seconds span about ten refills at one a second, so a save per refill would show in the
    // log.
    StepSeconds(10.0f);
    EXPECT_EQ(walSize(), before) << "the idle start screen wrote to the profile";
    const float refilled = GameManager::NitroPercentage();
    EXPECT_GT(refilled, contentBefore) << "the tank still refills while nothing is written";

    // Leaving the menu saves it: the next load starts from the refilled tank.
    world.LoadSceneNow(0);
    world.Frame(kFrame);
    EXPECT_GT(walSize(), before);
    // The stored value must equal the last one read on the start screen, so no refill is lost
    // between the last frame and the save.
    EXPECT_EQ(engine::Store::Current().Get("nitroPercentage0"), engine::StoreValue(refilled));

    // The store is uninstalled before the directory that holds its file is deleted.
    engine::Store::Install(nullptr);
    fs::remove_all(dir);
}

}  // namespace

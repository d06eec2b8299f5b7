// The environments on the real race scene: which environment the popup
// offers and when, what a claimed, skipped or declined offer leaves, the
// tiles of the environment screen (ads for locked tiles, environment 1's
// car), the winter snow trail, and car 33's own sky.
#include <gtest/gtest.h>

#include <string>

#include "content/map_pool_asset_create.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"
#include "engine/render/trail_renderer.h"
#include "garage/environment_popup.h"
#include "garage/environment_scene.h"
#include "garage/mode_control.h"
#include "garage/mode_item.h"
#include "garage/snow_trail_activation.h"
#include "race/player.h"
#include "race/race_screens.h"
#include "race/vehicle.h"
#include "upgrade_fixture.h"

namespace {

using garage_test::UpgradeFixture;

class EnvironmentTest : public UpgradeFixture {
  protected:
    // Loads `level` (the popup's first frame runs) with an ad facade.
    void LoadLevel(int level) {
        Load(level);
        ads = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
        Step(1);
        Orvex::DrainRecorded();
    }
    static void UnlockAll(int from, int to) {
        for (int i = from; i <= to; ++i) GameManager::SetSkyboxUnlocked(i);
    }
    static engine::Skybox& CameraSky() { return *LevelManager::instance->skybox; }
    static std::string CameraSkyName() {
        return CameraSky().material ? CameraSky().material->name : "";
    }
    static const content::MapPoolAssetCreate& Pool() { return *LevelManager::instance->mapPool; }
    static bool PopupShown() {
        return EnviromentPopup::instance && EnviromentPopup::instance->popup->activeInHierarchy();
    }
    static ModeItem* Tile(int index) {
        for (ModeItem* t : ModeItem::Tiles())
            if (t->index == index) return t;
        return nullptr;
    }
    // The environment screen from its entry: its tiles come to life when it first opens.
    void OpenScreen() {
        ASSERT_TRUE(Tap("ModeControl.TabButton").ok);
        Step(1);
        ASSERT_FALSE(ModeItem::Tiles().empty());
    }
    void Press(int index) {
        ASSERT_NE(Tile(index), nullptr);
        Tile(index)->button->onClick.Invoke();
    }
    static bool TrailShown() {
        auto* v = LevelManager::instance->player->GetComponent<Vehicle>();
        return v && v->ChrismasRenderer && v->ChrismasRenderer->activeInHierarchy() &&
               v->ChrismasRenderer->GetComponent<engine::TrailRenderer>()->emitting;
    }
};

// Which environment the popup offers, from the unlock flags and the winter event.
TEST_F(EnvironmentTest, ThePopupOffersTheHighestLockedEnvironment) {
    const struct {
        int unlockedUpTo;  // environments 1..unlockedUpTo are unlocked
        bool winterUnlocked, winterEvent;
        int offered;
    } cases[] = {
        {0, false, true, 9},   // all locked, the winter event on: the winter environment
        {0, false, false, 8},  // the event off leaves 9 out
        {8, false, false, 0},  // 1..8 open and no event: nothing to offer
        {8, false, true, 9},  {8, true, true, 0}, {5, true, true, 8},
    };
    for (const auto& c : cases) {
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        UnlockAll(1, c.unlockedUpTo);
        if (c.winterUnlocked) GameManager::SetSkyboxUnlocked(9);
        EXPECT_EQ(EnviromentPopup::EnviromentClaimCheck(c.winterEvent), c.offered)
            << "unlocked to " << c.unlockedUpTo << ", winter " << c.winterUnlocked << ", event "
            << c.winterEvent;
    }
}

TEST_F(EnvironmentTest, ThePopupLevelsStartAtTheStartLevelAndFollowTheFrequency) {
    const struct {
        int level, start, frequency;
        bool due;
    } cases[] = {
        {2, 3, 1, false},  {3, 3, 1, true},  {4, 3, 1, true}, {4, 3, 2, false},
        {5, 3, 2, true},   {1, 3, 2, false},  // below the start, even where the remainder is 0
        {3, 3, 0, true},   {4, 3, 0, false},  // no frequency: the start level alone, no division
        {6, 3, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnviromentPopup::frequencey(c.level, c.start, c.frequency), c.due)
            << c.level << " " << c.start << " " << c.frequency;
}

TEST_F(EnvironmentTest, WithEverythingOpenAndNoWinterEventThePopupStaysClosed) {
    UnlockAll(1, 8);
    LoadLevel(3);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(EnviromentPopup::showcount, 0);
}

TEST_F(EnvironmentTest, ThePopupPreviewsItsSkyAndOpensOncePerRace) {
    LoadLevel(2);
    EXPECT_FALSE(PopupShown());  // before the start level
    LoadLevel(3);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(EnviromentPopup::instance->indexEnviroment, 8);
    EXPECT_EQ(EnviromentPopup::instance->EnviromentIcon->sprite, "Country/8");
    EXPECT_EQ(GameManager::SelectedCountryIndex(), 8);  // the preview
    EXPECT_TRUE(CameraSky().enabled());
    EXPECT_EQ(CameraSkyName(), Pool().CountryMaterial[7].name);
    EXPECT_FALSE(EnviromentPopup::instance->Nothank->activeSelf());  // read the offer first
    StepSeconds(1.1f);
    EXPECT_TRUE(EnviromentPopup::instance->Nothank->activeSelf());

    // The same race loaded again (a retry): no second popup, on any level.
    LoadLevel(4);
    EXPECT_FALSE(PopupShown());
    // Crossing the finish line starts the count again.
    RaceScreens::EnvironmentPopup().ResetShowCount();
    LoadLevel(4);
    EXPECT_TRUE(PopupShown());
}

TEST_F(EnvironmentTest, AClaimedPopupUnlocksAndKeepsTheEnvironment) {
    LoadLevel(3);
    ASSERT_TRUE(PopupShown());
    ASSERT_TRUE(Tap("EnviromentPopup.WatchRewarded").ok);
    EXPECT_EQ(ads->rewardedAdsType, AdManager::RewardedAdsType::GET_ENVIRONMENT_POPUP);
    FinishAd();
    EXPECT_TRUE(GameManager::IsSkyboxUnlocked(8));
    EXPECT_EQ(GameManager::SelectedCountryIndex(), 8);
    EXPECT_EQ(GameManager::selectedCountryIndex, 8);  // the next race applies it
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(CameraSky().enabled());
    EXPECT_EQ(GameManager::ChrsimasTrailActive(), 0);
}

TEST_F(EnvironmentTest, ASkippedPopupAdGrantsNothingAndDecliningRestoresTheLevelsLook) {
    Remote(R"({"rate_us_on": false})");
    LoadLevel(3);
    ASSERT_TRUE(PopupShown());
    ASSERT_TRUE(Tap("EnviromentPopup.WatchRewarded").ok);
    ASSERT_EQ(BKAdvertisementManager::Instance().Answer(BKRewardedAdResult::Skipped), "");
    EXPECT_FALSE(GameManager::IsSkyboxUnlocked(8));
    EXPECT_TRUE(PopupShown());  // the preview stays until declined

    StepSeconds(1.1f);
    const engine::UiResult declined = Tap("EnviromentPopup.NoThanksFunc");
    ASSERT_TRUE(declined.ok) << declined.error;
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(GameManager::SelectedCountryIndex(), 0);
    EXPECT_FALSE(CameraSky().enabled());
    // The group's own sky, fog and one of its two roads (level 3 is group 0).
    EXPECT_EQ(engine::RenderSettings::skybox->name, Pool().skyboxMaterials[0].name);
    EXPECT_EQ(engine::RenderSettings::fogColor, Pool().fogColors[0]);
    const std::string road = LevelManager::instance->roadMaterial->mainTexture();
    EXPECT_TRUE(road == Pool().roadTextures[0].path || road == Pool().roadTextures[1].path) << road;
    EXPECT_FALSE(GameManager::IsSkyboxUnlocked(8));
}

TEST_F(EnvironmentTest, DecliningGoesBackToTheEnvironmentOfTheLastFinish) {
    UnlockAll(9, 9);
    Player::Countryındex = 9;
    LoadLevel(3);
    ASSERT_TRUE(PopupShown());
    EnviromentPopup::instance->NoThanksFunc();
    EXPECT_EQ(GameManager::SelectedCountryIndex(), 9);
    EXPECT_EQ(CameraSkyName(), Pool().CountryMaterial[8].name);
    EXPECT_EQ(engine::RenderSettings::fogColor, Pool().ChristmasFog);
    EXPECT_EQ(LevelManager::instance->roadMaterial->mainTexture(), Pool().SpecialRoadMAT[0].path);
    EXPECT_EQ(GameManager::ChrsimasTrailActive(), 1);

    // An environment never unlocked (a preview the game was closed on) is no way back.
    EnviromentPopup::showcount = 0;
    GameManager::SetSkyboxUnlocked(9);
    Player::Countryındex = 5;
    LoadLevel(3);
    ASSERT_TRUE(PopupShown());
    EnviromentPopup::instance->NoThanksFunc();
    EXPECT_EQ(GameManager::SelectedCountryIndex(), 0);
    EXPECT_FALSE(CameraSky().enabled());
}

TEST_F(EnvironmentTest, StartingTheRaceWithThePopupOpenDropsThePreview) {
    LoadLevel(3);
    ASSERT_TRUE(PopupShown());
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    Step(2);
    EXPECT_EQ(GameManager::SelectedCountryIndex(), 0);
    EXPECT_FALSE(CameraSky().enabled());
    EXPECT_FALSE(GameManager::IsSkyboxUnlocked(8));
}

TEST_F(EnvironmentTest, LockedTilesAskForTheAdAndUnlockedTilesApply) {
    Remote(R"({"enviroment_popup_on": false})");
    LoadLevel(2);
    OpenScreen();
    ASSERT_NE(Tile(2), nullptr);
    EXPECT_TRUE(Tile(2)->lockBadge->activeSelf());
    EXPECT_FALSE(Tile(2)->unlockBadge->activeSelf());
    EXPECT_TRUE(Tile(0)->unlockBadge->activeSelf());  // the level's own is always open

    // A locked tile: the ad, and nothing until it is watched; skipped, nothing at all.
    Press(2);
    EXPECT_EQ(ads->rewardedAdsType, AdManager::RewardedAdsType::GET_ENVIRONMENT);
    ads->RewardedAdResultCallback(BKRewardedAdResult::Skipped);
    EXPECT_FALSE(GameManager::IsSkyboxUnlocked(2));
    EXPECT_EQ(GameManager::SelectedCountryIndex(), 0);
    EXPECT_FALSE(CameraSky().enabled());

    Press(2);
    FinishAd();
    EXPECT_TRUE(GameManager::IsSkyboxUnlocked(2));
    EXPECT_EQ(GameManager::selectedCountryIndex, 2);
    EXPECT_EQ(CameraSkyName(), Pool().CountryMaterial[1].name);
    EXPECT_FALSE(Tile(2)->lockBadge->activeSelf());
    EXPECT_TRUE(Tile(2)->unlockBadge->activeSelf());
    EXPECT_TRUE(HasEvent(Orvex::DrainRecorded(), "London_environment"));

    // Unlocked tiles apply at once, with no ad: the level's own look, then London again.
    Press(0);
    EXPECT_EQ(GameManager::SelectedCountryIndex(), 0);
    EXPECT_FALSE(CameraSky().enabled());
    EXPECT_TRUE(HasEvent(Orvex::DrainRecorded(), "default_environment"));
    ads->rewardedAdsType = AdManager::RewardedAdsType::SHOP_MONEY;
    Press(2);
    EXPECT_EQ(ads->rewardedAdsType, AdManager::RewardedAdsType::SHOP_MONEY);  // no ad asked
    EXPECT_EQ(GameManager::SelectedCountryIndex(), 2);
    EXPECT_TRUE(CameraSky().enabled());
}

TEST_F(EnvironmentTest, EnvironmentOneBringsCarThirtyThree) {
    Remote(R"({"enviroment_popup_on": false})");
    LoadLevel(2);
    OpenScreen();
    ASSERT_FALSE(GameManager::IsCarOwned(33));
    engine::GameObject* before = LevelManager::instance->player;
    Press(1);
    FinishAd();
    EXPECT_TRUE(GameManager::IsCarOwned(33));
    EXPECT_EQ(GameManager::SelectedCarIndex(), 33);
    EXPECT_NE(LevelManager::instance->player, before);  // respawned as the new car
    EXPECT_EQ(CameraSkyName(), Pool().CountryMaterial[0].name);
}

TEST_F(EnvironmentTest, TheWinterEnvironmentLeavesASnowTrailBeforeAndDuringTheRace) {
    Remote(R"({"enviroment_popup_on": false, "ontherun_open_level_two": true})");
    LoadLevel(4);
    OpenScreen();
    EXPECT_FALSE(TrailShown());
    GameManager::SetSkyboxUnlocked(9);
    ModeItem::selected = 9;
    ModeItem::instance->Claim();
    EXPECT_EQ(engine::RenderSettings::fogColor, Pool().ChristmasFog);
    EXPECT_EQ(LevelManager::instance->roadMaterial->mainTexture(), Pool().SpecialRoadMAT[0].path);
    EXPECT_TRUE(TrailShown());
    // The next race applies the winter look from the start, trail included; a chase
    // (level 2's) keeps its own look and no trail.
    LoadLevel(4);
    Step(1);
    EXPECT_TRUE(TrailShown());
    EXPECT_EQ(CameraSkyName(), Pool().CountryMaterial[8].name);
    LoadLevel(2);
    ASSERT_TRUE(LevelManager::LevelTwoOnTheRunOn);
    EXPECT_FALSE(TrailShown());
    LoadLevel(4);
    // After the race the trail goes.
    LevelManager::gameState = GameState::Victory;
    Step(1);
    EXPECT_FALSE(TrailShown());
    // Any other environment takes it away.
    LevelManager::gameState = GameState::BeforeStart;
    OpenScreen();
    ModeItem::selected = 0;
    ModeItem::instance->Claim();
    Step(1);
    EXPECT_FALSE(TrailShown());
}

TEST_F(EnvironmentTest, TheEntryFollowsTheSwitchAndTheAdsReadiness) {
    Remote(R"({"enviroment_popup_on": false})");
    LoadLevel(2);
    engine::Button* entry = ModeControl::instance->MainButton;
    ASSERT_TRUE(entry->gameObject()->activeInHierarchy());
    BKAdvertisementManager::Instance().SetFill(false, std::nullopt);
    Step(1);
    EXPECT_FALSE(entry->interactable);
    BKAdvertisementManager::Instance().SetFill(true, std::nullopt);
    Step(1);
    ASSERT_TRUE(entry->interactable);
    ASSERT_TRUE(Tap("ModeControl.TabButton").ok);
    EXPECT_TRUE(ModeControl::instance->Modes->activeInHierarchy());
    EXPECT_TRUE(HasEvent(Orvex::DrainRecorded(), "environment_button_tapped"));
    Step(1);
    ASSERT_TRUE(Tap("ModeWrapperControl.Nothank").ok);
    EXPECT_FALSE(ModeControl::instance->Modes->activeInHierarchy());

    Remote(R"({"enviroment_popup_on": false, "enviroment_active": false})");
    LoadLevel(2);
    EXPECT_FALSE(ModeControl::instance->MainButton->gameObject()->activeInHierarchy());
}

TEST_F(EnvironmentTest, TheWinterTileFollowsTheEventAndItsFlag) {
    Remote(R"({"enviroment_popup_on": false, "christmas_event_on": true})");
    LoadLevel(2);
    ModeControl& entry = *ModeControl::instance;
    EXPECT_EQ(entry.MainButton->GetComponent<engine::Image>()->sprite, "Chrismas/ChrismasIcon");
    OpenScreen();
    EXPECT_TRUE(Tile(9)->gameObject()->activeInHierarchy());
    EXPECT_TRUE(entry.dissolveEffect->activeSelf());  // still to be won

    GameManager::SetSkyboxUnlocked(9);
    LoadLevel(2);
    EXPECT_NE(ModeControl::instance->MainButton->GetComponent<engine::Image>()->sprite,
              "Chrismas/ChrismasIcon");
    ASSERT_TRUE(Tap("ModeControl.TabButton").ok);
    EXPECT_FALSE(ModeControl::instance->dissolveEffect->activeSelf());
    EXPECT_FALSE(ModeControl::instance->shineEffect->activeSelf());
}

TEST_F(EnvironmentTest, CarThirtyThreeHasItsOwnSkyWhileTheEnvironmentScreenIsOff) {
    Remote(R"({"enviroment_popup_on": false, "enviroment_active": false})");
    GameManager::SetCarOwned(33);
    GameManager::SetSelectedCarIndex(33);
    LoadLevel(2);
    EXPECT_TRUE(CameraSky().enabled());
    EXPECT_EQ(CameraSkyName(), "Special Neon");
    EXPECT_EQ(LevelManager::instance->roadMaterial->mainTexture(), Pool().roadTextures[4].path);
    // Another car: the camera's sky is off again.
    GameManager::SetSelectedCarIndex(0);
    Step(1);
    EXPECT_FALSE(CameraSky().enabled());
}

}  // namespace

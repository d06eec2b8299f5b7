/*
 * The tests drive the garage's upgrade tiles inside a loaded race scene and check prices,
 * captions, coins, reported events and the effect on the car. A test first sets the remote
 * configuration and any saved upgrade levels, then calls LoadWith with a level and a balance,
 * since the panel and the car take their state from these during the load. Presses go through Tap,
 * which reports whether the press landed, or straight to a handler when the tile is greyed out or
 * may be hidden. After a purchase the clock must be stepped before the tile is pressed again.
 * Remote settings stay in force across later loads within a test.
 */
#include "garage/upgrade_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "race/play_area.h"
#include "race/player.h"
#include "race/vehicle.h"
#include "upgrade_fixture.h"

using garage_test::UpgradeFixture;

namespace {

using Kind = UpgradeKind;

class UpgradePanelTest : public UpgradeFixture {
  protected:
    // Past the purchase flash (0.5 s), the count-up and the caption shake.
    void LetThePurchaseSettle() { StepSeconds(0.6f); }
};

// ---- which tiles ---------------------------------------------------------------

TEST_F(UpgradePanelTest, TheLayoutsTilesShowFromLevelTwoAndLeaveWhenTheRaceStarts) {
    // Each row lists the tiles that must show; a kind left out must be hidden. With
    // new_upgrade_panel, for example, nitro is listed at level 3 but not at level 2.
    struct Row {
        const char* remote;
        int level;
        std::vector<Kind> shown;
    } rows[] = {
        {"{}", 2, {Kind::Engine, Kind::Transmission, Kind::Cooler}},
        {R"({"gasBreakSystemActive": true})", 4, {Kind::Engine, Kind::Brake, Kind::Acceleration}},
        {R"({"new_upgrade_panel": true})", 3, {Kind::Engine, Kind::SpeedOfGear, Kind::Nitro}},
        {R"({"new_upgrade_panel": true})", 2, {Kind::Engine, Kind::SpeedOfGear}},
        {"{}", 1, {}},  // the first race has no tiles
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.remote) + " level " + std::to_string(row.level));
        Remote(row.remote);
        LoadWith(row.level, 0);
        // Going through each kind, and not just the listed ones, makes an extra tile fail as
        // surely as an absent one.
        for (int k = 0; k < kUpgradeKindCount; ++k) {
            const bool expected = std::find(row.shown.begin(), row.shown.end(),
                                            static_cast<Kind>(k)) != row.shown.end();
            EXPECT_EQ(Shown(static_cast<Kind>(k)), expected) << "tile " << k;
        }
    }
    // Two tiles close up around the middle.
    auto x = [](Kind kind) {
        return Panel()
            .TileObject(kind)
            ->GetComponent<engine::RectTransform>()
            ->anchoredPosition()
            .x;
    };
    // The last row of the table put the plain configuration back, so the newer panel has to be
    // asked for again before the load.
    Remote(R"({"new_upgrade_panel": true})");
    LoadWith(2, 0);
    // The two centres lie 350 apart and mirror each other about x = 0.
    EXPECT_FLOAT_EQ(x(Kind::Engine), -175.0f);
    EXPECT_FLOAT_EQ(x(Kind::SpeedOfGear), 175.0f);

    // The start button is not covered by the tiles, and the race start hides them.
    Remote("{}");
    LoadWith(2, 1000);
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    for (Kind kind : {Kind::Engine, Kind::Transmission, Kind::Cooler}) EXPECT_FALSE(Shown(kind));
}

// ---- buying with coins -------------------------------------------------------------

TEST_F(UpgradePanelTest, EnginePricesRiseAndABalanceEqualToThePriceStillBuys) {
    // The balance runs 270, 220, 130, 0, so the third press meets a price equal to all that is
    // left.
    LoadWith(2, 270);  // 50 + 90 + 130
    for (int bought = 1; bought <= 3; ++bought) {
        SCOPED_TRACE("purchase " + std::to_string(bought));
        ASSERT_TRUE(Tap("UpgradePanel.HandleEventClickEngineUpgrade").ok);
        // The level goes up within the press itself, before any time is stepped.
        EXPECT_EQ(GameManager::EngineUpgrade(), bought);
        // The tile waits out its flash: a second press cannot pay twice.
        EXPECT_FALSE(Tap("UpgradePanel.HandleEventClickEngineUpgrade").ok);
        // Without this wait the next round's first press would be refused like the second press
        // above.
        LetThePurchaseSettle();
    }
    EXPECT_EQ(GameManager::TotalCoin(), 0);
    EXPECT_EQ(PlayArea::instance->coinCounter->text, "0");
    // The caption names the next level, 3 + 1, even with no coins left; the nitro tile behaves
    // differently.
    EXPECT_EQ(LevelText(Kind::Engine), "4%");

    const std::vector<OutboxRecord> all = Orvex::DrainRecorded();
    const auto transactions = Records(all, "transaction");
    // Exactly three also shows that the refused second presses recorded no transaction. It must be
    // an ASSERT, because the loop below indexes the list up to 2.
    ASSERT_EQ(transactions.size(), 3u);
    const int amounts[] = {-50, -90, -130};
    const int balances[] = {220, 130, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(transactions[i]["type"], "coin");
        EXPECT_EQ(transactions[i]["amount"], amounts[i]);
        EXPECT_EQ(transactions[i]["finalAmount"], balances[i]);
        EXPECT_EQ(transactions[i]["source"], "engine_Cost");
    }
    int upgradedTo = 0;
    for (const auto& e : Records(all, "event")) {
        if (e["name"] != "user_engineUpgrade") continue;
        // The counter moves only on engine events, so they must carry 1, 2, 3 in that order; its
        // final value then proves that none is absent or doubled.
        EXPECT_EQ(e["params"]["Upgrade_to"], ++upgradedTo);
    }
    EXPECT_EQ(upgradedTo, 3);
}

TEST_F(UpgradePanelTest, TheGearboxReachesItsMaximumAfterThreePurchases) {
    // The gearbox starts at 550 and rises by 500 a level, so 3150 coins pay for exactly three
    // levels.
    LoadWith(2, 550 + 1050 + 1550);
    for (int bought = 0; bought < 3; ++bought) {
        ASSERT_TRUE(Tap("UpgradePanel.HandleEventClickTransmissionUpgrade").ok) << bought;
        LetThePurchaseSettle();
    }
    EXPECT_EQ(GameManager::TotalCoin(), 0);
    EXPECT_EQ(GameManager::TransmissionUpgrade(), 3);
    // At the maximum the caption stays on the level owned, 3%, where a tile still selling would
    // name the next one.
    EXPECT_EQ(LevelText(Kind::Transmission), "3%");
    EXPECT_EQ(CostText(Kind::Transmission), "MAX");
    EXPECT_FALSE(CostIcon(Kind::Transmission).gameObject()->activeSelf());
    EXPECT_FALSE(Interactable(Kind::Transmission));
    // The purchases must reach the gearbox itself, not just the tile.
    EXPECT_EQ(Player::TopGear(), 8);
}

TEST_F(UpgradePanelTest, APressShortOfCoinsOnlyReportsIt) {
    LoadWith(2, 49);
    EXPECT_FALSE(Interactable(Kind::Engine));
    EXPECT_EQ(CostText(Kind::Engine), "50");
    EXPECT_EQ(CostIcon(Kind::Engine).sprite, "Other/Cash");
    // The handler is called directly because the tile is greyed out: 49 coins are one short of the
    // first price.
    Panel().HandleEventClickEngineUpgrade(0);
    EXPECT_EQ(GameManager::EngineUpgrade(), 0);
    EXPECT_EQ(GameManager::TotalCoin(), 49);
    const std::vector<OutboxRecord> all = Orvex::DrainRecorded();
    ASSERT_EQ(Records(all, "transaction").size(), 1u);
    // The record carries the balance the purchase would have led to, 49 - 50 = -1, while the real
    // balance and the level stay as they were.
    EXPECT_EQ(Records(all, "transaction")[0]["finalAmount"], -1);
    // This event is sent for a refused press too, so it counts presses and not purchases.
    EXPECT_TRUE(HasEvent(all, "user_engineUpgrade"));
    EXPECT_FALSE(HasEvent(all, "rw_UPGRADE_ENGINE_tapped"));  // the first press never offers an ad
}

// ---- the ad offer --------------------------------------------------------------

TEST_F(UpgradePanelTest, AfterAPurchaseLeavesTooFewCoinsTheTileOffersAnAd) {
    LoadWith(2, 50);
    ASSERT_TRUE(Tap("UpgradePanel.HandleEventClickEngineUpgrade").ok);
    LetThePurchaseSettle();
    // The offer takes a press in this scene and too few coins: one press was made, and 0 coins are
    // left against the next price, 90.
    EXPECT_TRUE(Panel().isEngineFuncAds);
    EXPECT_EQ(CostText(Kind::Engine), "FREE");
    EXPECT_EQ(CostIcon(Kind::Engine).sprite, "Other/Ads");
    EXPECT_EQ(LevelText(Kind::Engine), "2%");
    // Empties the purchase's records, so the next drain holds only what the ad press sends.
    Orvex::DrainRecorded();

    ASSERT_TRUE(Tap("UpgradePanel.HandleEventClickEngineUpgrade").ok);
    EXPECT_TRUE(HasEvent(Orvex::DrainRecorded(), "rw_UPGRADE_ENGINE_tapped"));
    EXPECT_EQ(GameManager::EngineUpgrade(), 1);  // nothing until the ad is watched
    FinishAd();
    EXPECT_EQ(GameManager::EngineUpgrade(), 2);
    EXPECT_EQ(GameManager::TotalCoin(), 0);
    EXPECT_FALSE(Panel().isEngineFuncAds);
    // The press count returns to 0 together with the flag, which is why the tile falls back to a
    // plain price below: 50 + 2 x 40 = 130 at level 2.
    EXPECT_EQ(Panel().engineUpgradeInScene, 0);
    // Unpressed again: the plain price, greyed out.
    EXPECT_EQ(CostText(Kind::Engine), "130");
    EXPECT_FALSE(Interactable(Kind::Engine));

    // A fresh scene starts without the offer.
    Panel().HandleEventClickEngineUpgrade(0);
    // The press just made was refused for lack of coins but still counts, so this refresh brings
    // the offer back and gives the reload below something to clear.
    Panel().ShowAllUpgrades();
    ASSERT_TRUE(Panel().isEngineFuncAds);
    // The saved engine level 2 survives the load, hence 130 again; the panel's offer does not.
    LoadWith(2, 0);
    EXPECT_FALSE(Panel().isEngineFuncAds);
    EXPECT_EQ(CostText(Kind::Engine), "130");
}

TEST_F(UpgradePanelTest, AnAdSkippedGrantsNothingAndTheOfferStays) {
    LoadWith(2, 0);
    // Set by hand, so that the press leads to an ad without a purchase first.
    Panel().isCoolerFuncAds = true;
    Panel().HandleEventClickCoolerUpgrade();
    ads->RewardedAdResultCallback(BKRewardedAdResult::Skipped);
    EXPECT_EQ(GameManager::CoolerUpgrade(), 0);
    // Were the flag cleared on a skip, the tile would fall back to a price that 0 coins cannot
    // pay.
    EXPECT_TRUE(Panel().isCoolerFuncAds);
}

TEST_F(UpgradePanelTest, AWatchedUpgradeAdRaisesThatKindByOneAndClearsItsFlags) {
    LoadWith(3, 0);
    using Ad = AdManager::RewardedAdsType;
    // The handlers are called directly, so a kind is covered whether or not this layout shows its
    // tile.
    struct Row {
        Kind kind;
        Ad ad;
        std::function<void(UpgradePanel&)> press;
    } rows[] = {
        {Kind::Engine, Ad::UPGRADE_ENGINE,
         [](UpgradePanel& p) { p.HandleEventClickEngineUpgrade(0); }},
        {Kind::Transmission, Ad::UPGRADE_TRANMISSION,
         [](UpgradePanel& p) { p.HandleEventClickTransmissionUpgrade(); }},
        {Kind::Cooler, Ad::UPGRADE_COOLER,
         [](UpgradePanel& p) { p.HandleEventClickCoolerUpgrade(); }},
        {Kind::Brake, Ad::UPGRADE_BRAKE, [](UpgradePanel& p) { p.HandleEventClickBrakeUpgrade(); }},
        {Kind::Acceleration, Ad::UPGRADE_ACCELERATION,
         [](UpgradePanel& p) { p.HandleEventClickAccelerationUpgrade(); }},
        {Kind::SpeedOfGear, Ad::UPGRADE_SPEEDOFGEAR,
         [](UpgradePanel& p) { p.HandleEventClickSpeedOfGearUpgrade(0); }},
        {Kind::Nitro, Ad::UPGRADE_NITRO,
         [](UpgradePanel& p) { p.HandleEventClickNitroUpgrade(0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(K(row.kind)));
        // Starting from 1 tells a raise by one from a level simply set to 1, and the press count
        // of 2 below makes its reset to 0 visible.
        UpgradePanel::SetLevelOf(row.kind, 1);
        Panel().FuncAds(row.kind) = true;
        Panel().UpgradeInScene(row.kind) = 2;
        row.press(Panel());
        // Checked while the ad is still pending: a handler asking for another kind's ad is caught
        // here, before the reward is given.
        EXPECT_EQ(ads->rewardedAdsType, row.ad);
        FinishAd();
        EXPECT_EQ(UpgradePanel::LevelOf(row.kind), 2);
        EXPECT_FALSE(Panel().FuncAds(row.kind));
        EXPECT_EQ(Panel().UpgradeInScene(row.kind), 0);
        EXPECT_EQ(GameManager::TotalCoin(), 0);
    }
}

TEST_F(UpgradePanelTest, EditorBuildsNeitherCountPressesNorShowAds) {
    LoadWith(2, 1000);
    ads->isEditorBuild = true;
    Panel().isEngineFuncAds = true;  // even an offer left over pays with coins
    ASSERT_TRUE(Tap("UpgradePanel.HandleEventClickEngineUpgrade").ok);
    // The press did buy a level, yet the count stays at 0, so presses in such a build cannot lead
    // to an offer.
    EXPECT_EQ(Panel().engineUpgradeInScene, 0);
    EXPECT_EQ(GameManager::TotalCoin(), 950);
    EXPECT_EQ(GameManager::EngineUpgrade(), 1);
    EXPECT_FALSE(HasEvent(Orvex::DrainRecorded(), "rw_UPGRADE_ENGINE_tapped"));
}

// ---- captions and effects ------------------------------------------------------------

TEST_F(UpgradePanelTest, CoolerCaptionsStepByFivePercent) {
    // The caption is the cooling time of the next level as a share of the base time: at level 1,
    // 0.25 s x 2 over 5 s gives 10%.
    const char* expected[] = {"5%", "10%", "15%"};
    for (int level = 0; level < 3; ++level) {
        GameManager::SetCoolerUpgrade(level);
        LoadWith(2, 0);
        EXPECT_EQ(LevelText(Kind::Cooler), expected[level]) << "cooler level " << level;
    }
    // The same caption once the affordable shake settles.
    LoadWith(2, 100000);
    StepSeconds(0.4f);
    // The loop left the level at 2, so the caption must match its last row although the tile can
    // now be paid for.
    EXPECT_EQ(LevelText(Kind::Cooler), "15%");
}

TEST_F(UpgradePanelTest, NitroCaptionShowsTheNextLevelOnlyWhenAffordable) {
    Remote(R"({"new_upgrade_panel": true})");
    GameManager::SetNitroUpgrade(2);
    LoadWith(3, 0);
    // A nitro level is worth 0.4 s. With no coins the caption shows what is owned, 2 x 0.4 = 0.8;
    // with enough coins it shows the next level, 3 x 0.4 = 1.2.
    EXPECT_EQ(LevelText(Kind::Nitro), "+0.8");
    LoadWith(3, 100000);
    StepSeconds(0.4f);
    EXPECT_EQ(LevelText(Kind::Nitro), "+1.2");
    const Vehicle& car = *Player::instance->vehicle;
    // The car gets the owned 0.8 s even while the caption advertises 1.2.
    EXPECT_FLOAT_EQ(car.nitroSeconds, car.NitroTime + 0.8f);
}

TEST_F(UpgradePanelTest, BrakeForceFollowsTheBrakeLevel) {
    Remote(R"({"gasBreakSystemActive": true})");
    // The force is 0.3 plus one for each full ten levels, so the rows sit on both sides of each
    // step: 19 still gives 1.3 and 20 gives 2.3.
    struct Row {
        int level;
        float force;
    } rows[] = {{0, 0.3f}, {9, 0.3f}, {10, 1.3f}, {19, 1.3f}, {20, 2.3f}};
    for (const Row& row : rows) {
        GameManager::SetBrakeUpgrade(row.level);
        LoadWith(4, 0);
        EXPECT_FLOAT_EQ(Player::instance->vehicle->brakeForce, row.force) << row.level;
    }
    EXPECT_EQ(LevelText(Kind::Brake), "20%");  // at the maximum
    EXPECT_EQ(CostText(Kind::Brake), "MAX");
}

TEST_F(UpgradePanelTest, RepeatedRefreshesDoNotStackTheCoolerOrTheTorqueBonus) {
    GameManager::SetCoolerUpgrade(3);
    LoadWith(3, 0);
    // The base 5 s plus three levels of 0.25 s. A refresh that added the bonus to the current
    // value would reach 9.5 after the five calls below.
    EXPECT_FLOAT_EQ(Player::instance->engineBombTime, 5.75f);
    for (int i = 0; i < 5; ++i) Panel().ShowAllUpgrades();
    EXPECT_FLOAT_EQ(Player::instance->engineBombTime, 5.75f);

    Remote(R"({"gasBreakSystemActive": true, "player_engine_torque": 2.5})");
    GameManager::SetAccelerationUpgrade(15);
    LoadWith(4, 0);
    // The remote torque 2.5 plus 1 for the ten full levels in 15; stacking would bring it to 8.5
    // after five more refreshes.
    EXPECT_FLOAT_EQ(Player::instance->vehicle->_vehicleTorque.engineTorque, 3.5f);
    for (int i = 0; i < 5; ++i) Panel().ShowAccelerationUpgrade();
    EXPECT_FLOAT_EQ(Player::instance->vehicle->_vehicleTorque.engineTorque, 3.5f);
}

TEST_F(UpgradePanelTest, TheEngineLevelRaisesTheThrottle) {
    GameManager::SetEngineUpgrade(5);
    LoadWith(2, 0);
    // No press is made: the throttle follows from the saved level during the load.
    EXPECT_FLOAT_EQ(Player::instance->vehicle->verticalInput, 0.85f);
}

// ---- the per-frame gearbox rule ----------------------------------------------------

TEST_F(UpgradePanelTest, WithTheGearBreakRuleTheGearboxSellsOnce) {
    Remote(R"({"gearBreakSystemActive": true})");
    LoadWith(2, 5000);
    // Nothing has been bought yet; the wait lets the shake of the affordable tile's caption end
    // before it is read.
    LetThePurchaseSettle();
    EXPECT_EQ(CostText(Kind::Transmission), "550");
    EXPECT_EQ(LevelText(Kind::Transmission), "1%");
    ASSERT_TRUE(Tap("UpgradePanel.HandleEventClickTransmissionUpgrade").ok);
    StepSeconds(1.1f);  // the flash, then the new price's roll, which the rule overrides
    // The rule writes a lower-case "max" of its own, unlike the "MAX" of a gearbox at level 3.
    EXPECT_EQ(CostText(Kind::Transmission), "max");
    EXPECT_EQ(LevelText(Kind::Transmission), "max");
    // 4450 coins would cover the second price, 1050, so it is the rule and not the balance that
    // closes the tile.
    EXPECT_FALSE(Interactable(Kind::Transmission));
    EXPECT_EQ(GameManager::TotalCoin(), 4450);
}

}  // namespace

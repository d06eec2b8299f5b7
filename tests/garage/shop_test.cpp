// The car shop in the real race scene, both layouts: the start screen opens
// it, tiles select and claim cars, the random purchase runs its roulette, the
// garage's bars and upgrade buttons follow the selected car, and ads pay out
// through the ad facade exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/level_asset_create.h"
#include "content/map_pool_asset_create.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "garage/shop_hud.h"
#include "garage/shop_item.h"
#include "garage/upgrade_panel.h"
#include "presentation/debug/debug_options.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/outbox_json.h"
#include "race/play_area.h"
#include "services/ad_manager.h"
#include "upgrade_fixture.h"

namespace {

using engine::Color;
using Ads = AdManager::RewardedAdsType;

// The upgrade fixture's race scene and ad facade: the shop is opened from its start screen.
class ShopTest : public garage_test::UpgradeFixture {
  protected:
    // Loads `level` with `coins` and opens the shop from the start screen.
    ShopHUD& Open(int level, int coins = 0, const char* remote = "{}") {
        // The remote values and the coins are set before Load, so the scene starts with them in
        // place. The frames stepped before and after the button handler let the start screen, then
        // the shop, come up before `instance` is read.
        Remote(remote);
        GameManager::SetTotalCoin(coins);
        Load(level);
        Step(1);
        PlayArea::instance->ShopButtonHandleEvent();
        Step(2);
        EXPECT_NE(ShopHUD::instance, nullptr);
        return *ShopHUD::instance;
    }
    // The same opening path with the remote switch on, which makes the shop button open the garage
    // layout instead of the classic one.
    ShopHUD& OpenGarage(int level, int coins = 0) {
        return Open(level, coins, R"({"new_shop_panel":true})");
    }
    // Looks the tile up through the current instance at each call, so it still works after an ad
    // has reloaded the scene; a reference kept from before the reload would belong to the old
    // scene.
    static ShopItem& Tile(int car) { return *ShopHUD::instance->TileOf(car); }
    // Leaves `keep` as the only candidates of the random purchase by marking the other rare cars
    // as owned. Keeping {3} marks eleven of the twelve. The tests call it before Open, so the shop
    // comes up with that ownership.
    static void OwnAllRareBut(std::vector<int> keep) {
        for (int car : {0, 1, 2, 3, 4, 5, 21, 22, 23, 24, 25, 26})
            if (std::find(keep.begin(), keep.end(), car) == keep.end())
                GameManager::SetCarOwned(car);
    }
    // Reads the flag on the button itself. The tests see it go off for two separate reasons: fewer
    // than 1000 coins, or no rare car left to draw.
    static bool RandomBuyInteractable() {
        return ShopHUD::instance->rareRandomBuyButton->gameObject()
            ->GetComponent<engine::Button>()
            ->interactable;
    }
    // The player car list entry the race's car was built from.
    static int PlayerCar() {
        // Without a player the result is -1, which matches no car, so a test cannot pass on an
        // index left over from an earlier race.
        return LevelManager::instance->player ? LevelManager::instance->playerCarIndex : -1;
    }
    // The colour comes from the model's shared material. Tests compare it with black for a
    // silhouette and with the tile's `firstcolor` for a car in its own paint.
    static Color Paint(const ShopItem& tile) {
        return tile.carMeshRenderer->sharedMaterial()->GetColor("_Color");
    }
    // Hands the result straight to the ad facade's callback, so no ad has to run. The tests check
    // coins and ownership right after this call, without stepping a frame.
    static void Answer(BKRewardedAdResult result) {
        AdManager::Instance->RewardedAdResultCallback(result);
    }
    // The reload a unique car's ad asked for, and the scene's first frames after it.
    void StepThroughReload() { Step(3); }
    // Draining empties the recorder, so records of other kinds are dropped along with those
    // returned. A test that needs both events and transactions from one action must drain once and
    // sort them itself, as the single-candidate test does.
    static std::vector<nlohmann::ordered_json> Recorded(const std::string& kind) {
        std::vector<nlohmann::ordered_json> out;
        for (const OutboxRecord& r : Orvex::DrainRecorded())
            if (r.kind == kind) out.push_back(ToAutomationJson(r));
        return out;
    }
    // A record without a name reads as an empty string here, so it is passed over instead of
    // throwing.
    static bool Sent(const std::vector<nlohmann::ordered_json>& events, const std::string& name) {
        for (const auto& e : events)
            if (e.value("name", "") == name) return true;
        return false;
    }
};

// ---- opening and closing -------------------------------------------------------

TEST_F(ShopTest, TheStartScreenOpensTheLayoutTheRemoteSwitchChoosesAndClosingBringsTheRaceBack) {
    struct Case {
        const char* remote;
        bool garageButton;
        const char* shown;
    } cases[] = {
        {"{}", false, "Shop"},
        {R"({"new_shop_panel":true})", false, "Garage"},
        {"{}", true, "Garage"},  // the garage button opens the garage whatever the switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Remote(c.remote);
        Load(3);
        Step(1);
        // Clears what loading recorded, so the join event found below can only come from opening
        // the shop in this pass.
        Orvex::DrainRecorded();
        // The camera is fetched while the race still shows; the same pointer then serves to check
        // that it goes off with the shop and comes back on closing.
        engine::GameObject* raceCamera = engine::GameObject::Find("Main Camera");
        ASSERT_NE(raceCamera, nullptr);
        if (c.garageButton)
            PlayArea::instance->GarageButtonHandleEvent();
        else
            PlayArea::instance->ShopButtonHandleEvent();
        Step(2);
        engine::GameObject* shown = engine::GameObject::Find(std::string("ShopCanvas/") + c.shown);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->activeInHierarchy());
        EXPECT_EQ(ShopHUD::instance->gameObject(), shown);
        // The shop draws with its own camera.
        EXPECT_FALSE(raceCamera->activeSelf());
        EXPECT_TRUE(Sent(Recorded("event"), "user_joinedShop"));
        ShopHUD::instance->ShopPanelCloserHandleEvent();
        Step(1);
        EXPECT_FALSE(shown->activeInHierarchy());
        EXPECT_TRUE(raceCamera->activeSelf());
        // No tile was pressed, so opening and closing alone must leave the race with car 0.
        EXPECT_EQ(PlayerCar(), 0);
    }
}

TEST_F(ShopTest, BothLayoutsSetTheShopCanvasReferenceResolutionByTheScreensShape) {
    // Height over width is about 1.33, 2.17, 2.22 and 0.56. The step from 2.17 to 2.22 is small
    // but leaves the tall-phone band, so the second and third cases hold its upper edge in place.
    struct Case {
        int w, h;
        engine::Vector2 expected;
    } cases[] = {
        {1536, 2048, {2048, 2732}},  // a tablet
        {1080, 2340, {1242, 2688}},  // a tall phone
        {1440, 3200, {1080, 1920}},  // taller than every band: the editor value
        {1920, 1080, {1080, 1920}},  // a landscape window
    };
    // The screen is global state and the last case leaves it in landscape, so the size and dpi are
    // kept here and put back at the end for the tests that follow.
    const int w0 = engine::Device::screenWidth(), h0 = engine::Device::screenHeight();
    const float dpi0 = engine::Device::dpi();
    for (const char* remote : {"{}", R"({"new_shop_panel":true})"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(remote) + " " + std::to_string(c.w) + "x" +
                         std::to_string(c.h));
            // Set before Open, so the scene loads and the shop lays itself out at this size from
            // the start.
            engine::Device::SetScreen(c.w, c.h, 400.0f);
            Open(3, 0, remote);
            auto* scaler =
                engine::GameObject::Find("ShopCanvas")->GetComponent<engine::CanvasScaler>();
            EXPECT_EQ(scaler->referenceResolution().x, c.expected.x);
            EXPECT_EQ(scaler->referenceResolution().y, c.expected.y);
            // Whatever the band, the screen covers the canvas, laid out in a
            // rectangle at least as large as the one it was drawn for.
            auto* rt = ShopHUD::instance->GetComponent<engine::RectTransform>();
            const engine::Vector2 canvas = rt->canvas()->size();
            const auto corners = rt->GetWorldCorners();
            // Corner 0 is held to the canvas origin and corner 2, diagonally opposite, to the
            // canvas size; together they fix the whole rectangle. Half a unit is allowed for
            // rounding in the scaling.
            EXPECT_NEAR(corners[0].x, 0.0f, 0.5f);
            EXPECT_NEAR(corners[0].y, 0.0f, 0.5f);
            EXPECT_NEAR(corners[2].x, canvas.x, 0.5f);
            EXPECT_NEAR(corners[2].y, canvas.y, 0.5f);
            EXPECT_GE(rt->size().x, 1080.0f - 0.5f);
            EXPECT_GE(rt->size().y, 1920.0f - 0.5f);
            // Given the two minimums above, one side must still match 1080 or 1920: the layout
            // rectangle grows in one direction at most.
            EXPECT_TRUE(std::abs(rt->size().x - 1080.0f) < 0.5f ||
                        std::abs(rt->size().y - 1920.0f) < 0.5f);
        }
    engine::Device::SetScreen(w0, h0, dpi0);
}

// ---- selection ------------------------------------------------------------------

TEST_F(ShopTest, ClassicTilesShowOneModelInItsPaintOrAsABlackSilhouette) {
    // Car 2 is owned and car 4 is not, so the two presses below cover both outcomes.
    GameManager::SetCarOwned(2);
    Open(3);
    Tile(4).Pressed();  // not owned
    EXPECT_TRUE(Tile(4).carMesh->activeSelf());
    EXPECT_FALSE(Tile(0).carMesh->activeSelf());
    EXPECT_EQ(Paint(Tile(4)), Color::black());
    // Pressing a car that is not owned only previews it; the selection stays on car 0.
    EXPECT_EQ(GameManager::SelectedCarIndex(), 0);

    Tile(2).Pressed();  // owned: it becomes the player's car
    EXPECT_TRUE(Tile(2).carMesh->activeSelf());
    EXPECT_FALSE(Tile(4).carMesh->activeSelf());
    EXPECT_EQ(Paint(Tile(2)), Tile(2).firstcolor);
    // If the original paint were black, the check above could not tell a painted car from a
    // silhouette.
    EXPECT_NE(Tile(2).firstcolor, Color::black());
    EXPECT_EQ(GameManager::SelectedCarIndex(), 2);
    EXPECT_EQ(GameManager::MyCarIndex(), 2);
    EXPECT_EQ(Tile(2).border->color, Color::white());
    EXPECT_EQ(Tile(4).itemIcon->color, Color::black());
    ShopHUD::instance->ShopPanelCloserHandleEvent();
    Step(1);
    EXPECT_EQ(PlayerCar(), 2);
}

TEST_F(ShopTest, AGarageCarNotOwnedShowsItsBaseBarsAndTheNextSpeed6244Above) {
    OpenGarage(3);
    ShopItem& car4 = Tile(4);
    car4.Pressed();
    EXPECT_FLOAT_EQ(car4.SpeedBar->value(), car4.vehicle.MaxSpeed);
    // The preview step for a car not owned is 6.244, unlike the 0.014 * 500 = 7 that each engine
    // level adds for the owned car in the upgrade test below.
    EXPECT_FLOAT_EQ(car4.SpeedNextFill->value(), car4.vehicle.MaxSpeed + 6.244f);
    EXPECT_FLOAT_EQ(car4.SpeedMaxFill->value(), car4.vehicle.TopSpeed);
    EXPECT_FLOAT_EQ(car4.GearNextFill->value(), car4.vehicle.SpeedOfGear + 0.06f);
    EXPECT_FLOAT_EQ(car4.NitroNextFill->value(), car4.vehicle.NitroTime + 0.4f);
    // `indexexr` follows the pressed tile even when the car is not owned.
    EXPECT_EQ(ShopItem::indexexr, 4);
    EXPECT_EQ(Paint(car4), Color::black());
    // The shop's upgrade buttons are locked for a car the player does not own.
    EXPECT_FALSE(UpgradePanel::instance->MaxSpeed.button->interactable);
    EXPECT_TRUE(UpgradePanel::instance->MaxSpeed.overlay->activeSelf());

    // The camera anchor glides to the car's bay over 1.5 s.
    const float bayY = car4.carMesh->transform()->position().y;
    // The bay must lie above 0, or the halfway bounds below would have no room between them.
    EXPECT_GT(bayY, 0.0f);
    StepSeconds(0.75f);
    const float halfway = car4.campos->position().y;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, bayY);
    // 0.75 + 0.8 = 1.55 s, just past the end of the glide, so the anchor must have come to rest
    // exactly on the bay.
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(car4.campos->position().y, bayY);
}

TEST_F(ShopTest, TheGarageUpgradeButtonsSellForTheSelectedOwnedCar) {
    GameManager::SetEngineUpgrade(2);  // car 0, the selected car
    OpenGarage(3, 1000);
    ShopItem& car0 = Tile(0);
    car0.Pressed();
    const float base = car0.vehicle.MaxSpeed;
    // Two engine levels add 2 * 7 = 14 to the base speed, and the next-level bar shows one more,
    // base + 21.
    EXPECT_FLOAT_EQ(car0.SpeedBar->value(), base + 2 * 0.014f * 500);
    EXPECT_FLOAT_EQ(car0.SpeedNextFill->value(), base + 3 * 0.014f * 500);
    engine::Button* engineButton = UpgradePanel::instance->MaxSpeed.button;
    ASSERT_TRUE(engineButton->interactable);
    // Read before the tap, while the engine is at level 2, because this is the price of the step
    // to level 3.
    const int price = UpgradePanel::instance->Price(UpgradeKind::Engine);
    // The tap goes through the event system instead of calling the handler, so the button must
    // also be reachable on the screen.
    ASSERT_TRUE(engine::EventSystem::Get().Tap(engineButton->gameObject()).ok);
    EXPECT_EQ(GameManager::EngineUpgrade(), 3);
    EXPECT_EQ(GameManager::TotalCoin(), 1000 - price);
    // The coin text is given a few frames to reach the new balance; NumberIn then takes the number
    // out of the label.
    StepSeconds(0.3f);
    EXPECT_EQ(engine::NumberIn(ShopHUD::instance->cashText->text), 1000 - price);
}

TEST_F(ShopTest, SelectingWhileTheSpecialCarIsTheInMemorySelectionLeavesRoadAndFogAlone) {
    GameManager::SetCarOwned(2);
    Open(12);  // environment group 2
    const content::MapPoolAssetCreate& pool = *LevelManager::instance->mapPool;
    engine::Material& road = *LevelManager::instance->roadMaterial;
    const Color kMarker{0.1f, 0.2f, 0.3f, 1.0f};

    // The marker texture and colour are planted so that any repaint of road or fog would show as a
    // change.
    road.SetMainTexture("Marker");
    engine::RenderSettings::fogColor = kMarker;
    GameManager::selectedCarIndex = 33;
    Tile(4).Pressed();
    EXPECT_EQ(road.mainTexture(), "Marker");
    EXPECT_EQ(engine::RenderSettings::fogColor, kMarker);

    // The same press with car 0 in memory does repaint, which shows that the first half passed
    // because of car 33 and not because a press leaves the road alone.
    GameManager::selectedCarIndex = 0;
    Tile(4).Pressed();
    // Level 12 gives 11 / 5 = 2, wrapped by the number of skyboxes. Each group has two
    // neighbouring road textures, at 2e and 2e + 1, and either one is accepted.
    const int e = (12 - 1) / 5 % static_cast<int>(pool.skyboxMaterials.size());
    const std::string texture = road.mainTexture();
    EXPECT_TRUE(texture == pool.roadTextures[2 * e].path ||
                texture == pool.roadTextures[2 * e + 1].path)
        << texture;
    EXPECT_EQ(engine::RenderSettings::fogColor, pool.fogColors[e]);
}

TEST_F(ShopTest, SelectCarTileActsOnTheOpenLayoutAndNothingWithoutOne) {
    GameManager::SetCarOwned(3);
    Load(3);
    Step(1);
    // Car 3 is owned, so only the closed shop can be what keeps the selection at 0.
    ShopItem::SelectCarTile(3);  // no shop open
    EXPECT_EQ(GameManager::SelectedCarIndex(), 0);
    PlayArea::instance->GarageButtonHandleEvent();
    Step(2);
    ShopItem::SelectCarTile(3);
    EXPECT_EQ(ShopItem::indexexr, 3);
    EXPECT_EQ(GameManager::SelectedCarIndex(), 3);
    EXPECT_EQ(PlayerCar(), 3);
    ShopItem::SelectCarTile(40);  // no such tile: nothing
    EXPECT_EQ(GameManager::SelectedCarIndex(), 3);
}

TEST_F(ShopTest, TheDebugSwitchSelectsAnyCarWithoutGivingIt) {
    DebugOptions::OpenAllCarFlag = true;  // the debug panel's entry, then its reload
    Open(3);
    // The flag was set before the load; this checks that the load carried it over to the tiles.
    EXPECT_TRUE(ShopItem::OpenAllCar);
    Tile(24).Pressed();
    EXPECT_EQ(GameManager::SelectedCarIndex(), 24);
    EXPECT_FALSE(GameManager::IsCarOwned(24));
    EXPECT_TRUE(Tile(24).carMesh->activeSelf());
    // The car appears in its own paint although it is not owned, so the switch lifts the
    // silhouette rule too.
    EXPECT_EQ(Paint(Tile(24)), Tile(24).firstcolor);
}

// ---- the random purchase ----------------------------------------------------------

TEST_F(ShopTest, ASingleCandidateIsGivenAndLeavesThePurchaseButtonOff) {
    OwnAllRareBut({3});
    ShopHUD& shop = Open(3, 1500);
    ASSERT_TRUE(RandomBuyInteractable());
    Orvex::DrainRecorded();
    shop.RandomItemUnlocker();
    // The 1000 coins are taken at the press, before the roulette has run and before the car is
    // given.
    EXPECT_EQ(GameManager::TotalCoin(), 500);
    EXPECT_FALSE(RandomBuyInteractable());
    // Drained before any frame is stepped, so the transaction and the unlock event must have been
    // recorded by the press itself, not at the end of the roulette.
    const auto transactions = Orvex::DrainRecorded();
    StepSeconds(0.7f);  // 3 x 1 x 0.2 s
    EXPECT_TRUE(GameManager::IsCarOwned(3));
    EXPECT_EQ(GameManager::SelectedCarIndex(), 3);
    EXPECT_EQ(PlayerCar(), 3);
    EXPECT_FALSE(RandomBuyInteractable());
    bool paid = false, announced = false;
    for (const OutboxRecord& r : transactions) {
        const auto j = ToAutomationJson(r);
        paid = paid || (r.kind == "transaction" && j["amount"] == -1000 &&
                        j["finalAmount"] == 500 && j["source"] == "newCarCost");
        announced = announced || (r.kind == "event" && r.name == "user_shop_newCarUnlock");
    }
    EXPECT_TRUE(paid);
    EXPECT_TRUE(announced);
    // Nothing left to draw: a press does nothing.
    GameManager::SetTotalCoin(5000);
    // With 5000 coins money is no obstacle, so only the empty candidate list can stop this
    // purchase.
    shop.RandomItemUnlocker();
    EXPECT_EQ(GameManager::TotalCoin(), 5000);
}

TEST_F(ShopTest, TheRouletteOverFourRunsThreePassesIn2Point4ScaledSecondsAndStopsOnThePrize) {
    OwnAllRareBut({1, 5, 22, 26});
    ShopHUD& shop = Open(3, 2500);
    shop.RandomItemUnlocker();
    // Half speed: the roulette runs in scaled time, so it takes 4.8 s of frames.
    engine::Time::SetTimeScale(0.5f);
    // The order in which tiles light up. A tile stays green for 0.2 scaled seconds, 24 frames at
    // half speed, so it is added only when it differs from the last entry.
    std::vector<int> greens;
    int frames = 0;
    auto owned = [] {
        int n = 0;
        for (int car : {1, 5, 22, 26}) n += GameManager::IsCarOwned(car) ? 1 : 0;
        return n;
    };
    // The expected run is 4.8 s * 60 = 288 frames. The cap of 600 makes a roulette that never ends
    // fail the checks below instead of hanging the test.
    while (owned() == 0 && frames < 600) {
        for (int car : {1, 5, 22, 26})
            if (Tile(car).border->color == Color(0, 1, 0, 1) &&
                (greens.empty() || greens.back() != car))
                greens.push_back(car);
        Step(1);
        ++frames;
    }
    // Restored before the ASSERT lines, which leave the test on failure and would otherwise pass
    // half speed on to later tests.
    engine::Time::SetTimeScale(1.0f);
    // Frames count real time at 60 per second and the half scale turns it into roulette time: 288
    // / 60 * 0.5 = 2.4.
    const float seconds = frames / 60.0f * 0.5f;
    EXPECT_NEAR(seconds, 2.4f, 0.05f);
    ASSERT_EQ(owned(), 1);
    ASSERT_EQ(greens.size(), 12u);  // 3 passes x 4 tiles, each lit in turn
    // Entry 4 must equal entry 0, entry 5 entry 1, and so on: the order is drawn once and repeated
    // in each pass.
    for (int i = 4; i < 12; ++i) EXPECT_EQ(greens[i], greens[i - 4]);
    const int prize = greens.back();
    EXPECT_TRUE(GameManager::IsCarOwned(prize));
    EXPECT_EQ(GameManager::SelectedCarIndex(), prize);
    EXPECT_TRUE(RandomBuyInteractable());  // 1500 left, three to go
}

// ---- rewarded ads ------------------------------------------------------------------

TEST_F(ShopTest, CoinsForAnAdPayTheRemoteAmountUnderTheFixedEventName) {
    ShopHUD& shop = Open(3, 900, R"({"shopRewardMoney":250})");
    EXPECT_EQ(shop.watchAdGainCashText->text, "+250");
    // 900 coins are short of the 1000 a random car costs; the reward below lifts the balance over
    // it.
    EXPECT_FALSE(RandomBuyInteractable());
    Orvex::DrainRecorded();
    shop.WatchAdHandleEvent();
    EXPECT_TRUE(Sent(Recorded("event"), "user_collect_ads_+100"));
    Answer(BKRewardedAdResult::Skipped);
    EXPECT_EQ(GameManager::TotalCoin(), 900);
    shop.WatchAdHandleEvent();
    // Drops the records of the second request, so the single transaction counted below comes from
    // the reward and shows it was paid once.
    Orvex::DrainRecorded();
    Answer(BKRewardedAdResult::Finished);
    EXPECT_EQ(GameManager::TotalCoin(), 1150);
    const auto transactions = Recorded("transaction");
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0]["amount"], 250);
    EXPECT_EQ(transactions[0]["source"], "shopAds");
    EXPECT_TRUE(RandomBuyInteractable());  // 1150 covers the 1000 of a random car
}

TEST_F(ShopTest, EpicCarSixIsClaimedWithOneAdFromLevelSix) {
    // At density 5 the first epic car needs level 5 * 1 + 1 = 6, so level 5 is the last level that
    // must refuse, although the label reads 5.
    for (int level : {5, 6}) {
        SCOPED_TRACE(level);
        ShopHUD& shop = Open(level);
        shop.SelectCategory(1);
        Step(1);  // the page's tiles take their first frame
        ShopItem& car6 = Tile(6);
        EXPECT_EQ(car6.level->text, "5");
        EXPECT_EQ(car6.rewardBadge->activeSelf(), level == 6);
        Orvex::DrainRecorded();
        car6.Pressed();
        const bool asked = Sent(Recorded("event"), "rw_GET_CAR_ON_SHOP_tapped");
        EXPECT_EQ(asked, level == 6);
        // At level 5 no ad was requested, so there is nothing to answer.
        if (!asked) continue;
        Answer(BKRewardedAdResult::Finished);
        EXPECT_TRUE(GameManager::IsCarOwned(6));
        EXPECT_EQ(GameManager::SelectedCarIndex(), 6);
        EXPECT_EQ(PlayerCar(), 6);
        EXPECT_FALSE(car6.rewardBadge->activeSelf());
    }
}

TEST_F(ShopTest, GarageEpicClaimAtLevel61GivesCarTwenty) {
    // Car 20 is the twelfth epic car: 12 * 5 + 1 = 61 is the first level at which it can be
    // claimed.
    OpenGarage(61);
    ShopHUD::instance->SelectCategory(1);
    Step(1);
    Tile(20).Pressed();
    EXPECT_EQ(Tile(20).level->text, "60");
    EXPECT_TRUE(Tile(20).Reward->activeSelf());
    EXPECT_TRUE(Tile(19).readyreward);  // 56 and on
    // In the garage a press on the tile only selects the car and a separate button asks for the
    // ad; in the classic layout the press itself asks.
    ShopHUD::instance->EpicRewardHandleEvent();
    Answer(BKRewardedAdResult::Finished);
    EXPECT_TRUE(GameManager::IsCarOwned(20));
    EXPECT_EQ(GameManager::SelectedCarIndex(), 20);
    EXPECT_FALSE(Tile(20).Reward->activeSelf());
}

// Car 29's tile is the car-29 tile (unic_control_test.cpp); the other unique cars' are ShopItems.
TEST_F(ShopTest, AClassicUniqueCarTakesThreeAdsAndTheShopReopensOnItsPageAfterEach) {
    Open(4);
    for (int ad = 1; ad <= 3; ++ad) {
        SCOPED_TRACE(ad);
        ShopHUD::instance->SelectCategory(2);
        Step(1);
        Tile(28).Pressed();
        EXPECT_EQ(ShopItem::selectunicindex, 28);
        Answer(BKRewardedAdResult::Finished);
        // The counter rises by one with each finished ad, and the car is granted only when it
        // reaches 3.
        EXPECT_EQ(GameManager::Uniq3(), ad);
        EXPECT_EQ(GameManager::IsCarOwned(28), ad == 3);
        StepThroughReload();
        // A fresh scene, the shop open again on the unique page.
        ASSERT_NE(ShopHUD::instance, nullptr);
        EXPECT_TRUE(ShopHUD::instance->IsOpen());
        EXPECT_TRUE(ShopHUD::instance->uniqPanel->activeSelf());
        EXPECT_FALSE(ShopHUD::instance->rarePanel->activeSelf());
        EXPECT_EQ(Tile(28).UniqText->text, std::to_string(ad));
    }
    EXPECT_EQ(GameManager::SelectedCarIndex(), 28);
    EXPECT_EQ(PlayerCar(), 28);
    // Owned: another reward changes nothing.
    ShopItem::Instance->Unicready28();
    // The reward is called directly on a car already owned; the counter must not climb to 4.
    EXPECT_EQ(GameManager::Uniq3(), 3);
    ShopHUD::instance->ShopPanelCloserHandleEvent();
    // `shopOpen` is static and so outlives the scene; closing the shop has to clear it.
    EXPECT_FALSE(ShopItem::shopOpen);
}

TEST_F(ShopTest, TheGarageCountsUniqueAdsOnTheTileAndReloadsOnceTheCarIsOwned) {
    OpenGarage(4);
    ShopHUD::instance->SelectCategory(2);
    Step(1);
    Tile(27).Pressed();
    ASSERT_TRUE(Tile(27).UniqButton->activeSelf());
    // The first two ads leave the scene as it is, so the open tile itself must show the new count.
    for (int ad = 1; ad <= 2; ++ad) {
        ShopHUD::instance->UniqRewardHandleEvent();
        Answer(BKRewardedAdResult::Finished);
        Step(1);
        EXPECT_EQ(GameManager::Uniq2(), ad);
        EXPECT_EQ(Tile(27).rewardedcount->text, std::to_string(ad));
    }
    // A skipped ad counts nothing.
    ShopHUD::instance->UniqRewardHandleEvent();
    Answer(BKRewardedAdResult::Skipped);
    EXPECT_EQ(GameManager::Uniq2(), 2);
    // Kept only to compare with the instance after the reload; it is not used to reach the old
    // shop.
    ShopHUD* before = ShopHUD::instance;
    ShopHUD::instance->UniqRewardHandleEvent();
    Answer(BKRewardedAdResult::Finished);
    // The skipped ad left the count at 2, so this finished one is the third and grants the car.
    EXPECT_TRUE(GameManager::IsCarOwned(27));
    EXPECT_EQ(GameManager::SelectedCarIndex(), 27);
    Step(2);
    EXPECT_NE(ShopHUD::instance, before);  // the scene was reloaded
    EXPECT_EQ(PlayerCar(), 27);
}

}  // namespace

/*
 * Plays the trial-car popup through real scene loads: level 4 offers an unowned car for a number
 * of rewarded ads, and level 5 offers to keep the car that was tried. Two stored values link the
 * steps: GameManager::TryThisCar() is 1 from the offer on, 2 once the car is kept and 0 after a
 * refusal, while kSelectedCarKey holds the car's index. Tests therefore set config and stored
 * state first and load the level afterwards. Taps and ad answers then drive the popup, and the
 * selected car, ownership and events show the outcome.
 */
#include "garage/try_this_car.h"

#include <gtest/gtest.h>

#include <set>

#include "car_offers_fixture.h"
#include "core/game_manager.h"
#include "engine/store/profile_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "services/ad_manager.h"

namespace {

class TryThisCarTest : public garage_test::CarOffersFixture {
  protected:
    // Sets the config before the scene loads, so the offer comes up with this ad count, then runs
    // a step before a test looks at it.
    void LoadWith(int level, int rewardedCount) {
        Remote((std::string(R"({"rate_us_on":false,"trythiscar_Rewarded_Count":)") +
                std::to_string(rewardedCount) + "}")
                   .c_str());
        Load(level);
        Step(1);
    }
    // Reads the instance at each call rather than keeping a reference, because a test may load
    // several scenes in a row. It needs a loaded scene, as it dereferences the pointer.
    static TryThisCar& Offer() { return *TryThisCar::instance; }
    static bool Shown() { return Offer().Wrapper->activeSelf(); }
    static int Ads() { return engine::Store::GetInt("AD_", 0); }
    // A failed ASSERT here leaves this helper, not the calling test, and it compiles only while
    // the helper returns void.
    void WatchTrialAd() {
        ASSERT_TRUE(Tap("TryThisCar.WatchRWOpenCar").ok);
        ASSERT_EQ(FinishAd(), "");
        Step(2);
    }
};

TEST(TryThisCarRules, TheTrialCarIsAFreeUniqueCar) {
    auto none = [](int) { return false; };
    // The second argument stands in for the random draw. Its lowest and highest results give 27
    // and 31, the two ends of the unique cars.
    EXPECT_EQ(TryThisCar::DrawTrialCar(none, [](int) { return 0; }), 27);
    EXPECT_EQ(TryThisCar::DrawTrialCar(none, [](int n) { return n - 1; }), 31);
    // With car 30 the one left unowned, a draw of 0 gives 30 and not 27: owned cars are passed
    // over.
    EXPECT_EQ(TryThisCar::DrawTrialCar([](int car) { return car != 30; }, [](int) { return 0; }),
              30);
    EXPECT_EQ(TryThisCar::DrawTrialCar([](int) { return true; }, [](int) { return 0; }), 0)
        << "every unique car owned: car 0";
}

// Three ads are asked for: the car is driven after the third, on trial (not owned).
TEST_F(TryThisCarTest, WithThreeAdsNeededTheTrialCarIsDrivenAfterTheThird) {
    // Car 3 is neither a trial car nor the fallback car 0, so a change of selection is sure to
    // show.
    GameManager::SetCarOwned(3);
    GameManager::SetSelectedCarIndex(3);
    LoadWith(4, 3);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(GameManager::TryThisCar(), 1);
    const int car = TryThisCar::carint;
    EXPECT_GE(car, 27);
    EXPECT_LE(car, 31);
    EXPECT_EQ(engine::Store::GetInt(TryThisCar::kSelectedCarKey, -1), car);
    EXPECT_EQ(Offer().Icon->sprite, "UniqCarIcon/" + std::to_string(car));
    EXPECT_TRUE(Offer().severalAdsButton->activeSelf());
    EXPECT_FALSE(Offer().oneAdButton->activeSelf());
    EXPECT_EQ(Offer().currenttext->text, "0");
    EXPECT_EQ(Offer().totaltext->text, "3");
    EXPECT_FALSE(Tappable("TryThisCar.CloseWrapper")) << "the decline waits a second";
    StepSeconds(1.1f);
    EXPECT_TRUE(Tappable("TryThisCar.CloseWrapper"));

    for (int watched = 1; watched <= 2; ++watched) {
        WatchTrialAd();
        EXPECT_TRUE(Shown()) << watched;
        EXPECT_EQ(Offer().currenttext->text, std::to_string(watched));
        EXPECT_EQ(GameManager::SelectedCarIndex(), 3);
    }
    // A skipped ad counts nothing.
    ASSERT_TRUE(Tap("TryThisCar.WatchRWOpenCar").ok);
    // The count stays at 2, so the next finished ad is the third and starts the trial.
    ASSERT_EQ(client.Answer(BKRewardedAdResult::Skipped), "");
    EXPECT_EQ(Ads(), 2);
    WatchTrialAd();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(GameManager::SelectedCarIndex(), car);
    EXPECT_FALSE(GameManager::IsCarOwned(car)) << "a trial, not a gift";
    EXPECT_EQ(Ads(), 3) << "never reset here";
    ASSERT_NE(Player::instance, nullptr);
    EXPECT_NE(Find(Events(), "try_this_car_accepted"), nullptr);
}

// The count is the ad-free zone's too: an ad watched there counts towards the trial.
TEST_F(TryThisCarTest, AdsWatchedForTheAdFreeZoneCountTowardsTheTrial) {
    Remote(R"({"rate_us_on":false,"trythiscar_popup_on":false,"Adfree_active":true})");
    Load(3);
    AdManager::Instance->ShowRewarded(AdManager::RewardedAdsType::AD_FREE);
    ASSERT_EQ(FinishAd(), "");
    ASSERT_EQ(Ads(), 1);
    // The stored count outlives the scene load: one ad of the two needed is already there when the
    // popup opens.
    LoadWith(4, 2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Offer().currenttext->text, "1");
    WatchTrialAd();
    EXPECT_FALSE(Shown()) << "one more ad made two";
    EXPECT_EQ(GameManager::SelectedCarIndex(), TryThisCar::carint);
}

TEST_F(TryThisCarTest, TheKeepOfferGivesTheTriedCarForGood) {
    GameManager::SetTryThisCar(1);
    // The keep offer takes its car from this key instead of drawing a new one, hence icon 28
    // below.
    engine::Store::SetInt(TryThisCar::kSelectedCarKey, 28);
    LoadWith(5, 1);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Offer().TakeCar->activeSelf());
    EXPECT_FALSE(Offer().ClaimRwType->activeSelf());
    EXPECT_TRUE(Offer().Text2->activeSelf());
    EXPECT_FALSE(Offer().Text1->activeSelf());
    EXPECT_EQ(Offer().Icon->sprite, "UniqCarIcon/28");
    ASSERT_TRUE(Tap("TryThisCar.WatchRWSetCar").ok);
    ASSERT_EQ(FinishAd(), "");
    EXPECT_TRUE(GameManager::IsCarOwned(28));
    EXPECT_EQ(GameManager::SelectedCarIndex(), 28);
    EXPECT_EQ(GameManager::TryThisCar(), 2);
    EXPECT_FALSE(Shown());
    EXPECT_NE(Find(Events(), "set_this_car_accepted"), nullptr);
}

TEST_F(TryThisCarTest, DecliningGoesBackAStep) {
    // The keep offer declined: car 0, whatever was driven on trial.
    GameManager::SetTryThisCar(1);
    engine::Store::SetInt(TryThisCar::kSelectedCarKey, 29);
    GameManager::SetSelectedCarIndex(29);
    LoadWith(5, 1);
    ASSERT_TRUE(Shown());
    StepSeconds(1.1f);
    ASSERT_TRUE(Tap("TryThisCar.CloseWrapper").ok);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(GameManager::SelectedCarIndex(), 0);
    EXPECT_EQ(GameManager::TryThisCar(), 0);
    EXPECT_NE(Find(Events(), "try_this_car_refused"), nullptr);

    // The try offer declined: the car selected before.
    GameManager::SetCarOwned(2);
    // The refusal above left the state at 0, so level 4 can make a new try offer, this time over
    // car 2.
    GameManager::SetSelectedCarIndex(2);
    LoadWith(4, 1);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Offer().oneAdButton->activeSelf());
    StepSeconds(1.1f);
    ASSERT_TRUE(Tap("TryThisCar.CloseWrapper").ok);
    EXPECT_EQ(GameManager::SelectedCarIndex(), 2);
    EXPECT_EQ(GameManager::TryThisCar(), 0);
}

TEST_F(TryThisCarTest, NoPopupOffItsLevelsOrWhenSwitchedOff) {
    LoadWith(3, 1);
    EXPECT_FALSE(Shown());
    LoadWith(5, 1);  // nothing was tried
    EXPECT_FALSE(Shown());
    Remote(R"({"rate_us_on":false,"trythiscar_popup_on":false})");
    Load(4);
    Step(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(GameManager::TryThisCar(), 0);
    // A side mode's race on the try level: its car stays the mode's.
    Remote(R"({"rate_us_on":false})");
    // Set before the load, on the level where the popup would otherwise show.
    RaceModes::OnTheRunActive = true;
    Load(4);
    Step(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(GameManager::TryThisCar(), 0);
}

}  // namespace

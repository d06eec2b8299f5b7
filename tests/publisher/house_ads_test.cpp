/*
 * Runs the house ads on simulated frames, from showing an ad to the result its callback receives.
 * The manager is a single shared instance and its events are static, so each test resets it and
 * takes its handlers off again. Results arrive in a later frame, never inside the call that caused
 * them, so the tests step the world before they look.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "publisher/bk_advertisement_manager.h"

namespace {

class HouseAdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ads.Reset();
        ads.SetFill(true, true, true);
        // A rewarded ad lasts 2 seconds and an interstitial 1; the waits in the tests are chosen
        // around these.
        ads.SetDurations(2.0, 1.0);
        ads.rewardedAdResultCallback = [this](BKRewardedAdResult r) { results.push_back(r); };
        // Kept as a member because the same handler must be given to Remove later. It counts both
        // kinds of ad.
        shown = BriskoHandler<>("Shown", [this] { ++shownCount; });
        BKAdvertisementManager::OnBriskoAdsRewardedVideoShownEvent.Add(shown);
        BKAdvertisementManager::OnBriskoAdsInterstitialShownEvent.Add(shown);
        ads.init("7e3a91c4");
    }
    void TearDown() override {
        // The handler captures this fixture, so it must leave the static events before the fixture
        // is destroyed.
        BKAdvertisementManager::OnBriskoAdsRewardedVideoShownEvent.Remove(shown);
        BKAdvertisementManager::OnBriskoAdsInterstitialShownEvent.Remove(shown);
        ads.Reset();
    }
    // Turns seconds into frames at 60 a second. The added 0.5 rounds to the nearest frame, so 1.1
    // seconds is 66 frames even if the product falls just short.
    void Seconds(double s) { world.Frames(static_cast<int>(s * 60 + 0.5)); }

    engine::World world;
    BKAdvertisementManager& ads = BKAdvertisementManager::Instance();
    std::vector<BKRewardedAdResult> results;
    int shownCount = 0;
    BriskoHandler<> shown{"Shown", [] {}};
};

TEST_F(HouseAdsTest, RewardedCountdownFinishesAndReportsOnceInALaterFrame) {
    ASSERT_TRUE(ads.isRewardedVideoAvailable());
    ads.showRewardedVideo();
    EXPECT_EQ(shownCount, 1);
    EXPECT_EQ(ads.state().showing, HouseAdKind::Rewarded);
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    Seconds(1.0);
    // One of the 2 seconds has passed; the tolerance of 0.05 allows for a few frames either way.
    EXPECT_NEAR(ads.state().secondsLeft, 1.0, 0.05);
    EXPECT_TRUE(results.empty());
    Seconds(1.1);
    EXPECT_EQ(ads.state().showing, HouseAdKind::None);
    EXPECT_EQ(results, (std::vector<BKRewardedAdResult>{BKRewardedAdResult::Finished}));
    // Another second after the end shows that the result is not reported again.
    Seconds(1.0);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(HouseAdsTest, ClosingEarlyIsSkippedAndNoFillIsFailed) {
    ads.showRewardedVideo();
    Seconds(0.5);
    EXPECT_EQ(ads.Answer(BKRewardedAdResult::Skipped), "");
    // One frame delivers the Skipped result before the next request, which keeps the two results
    // in order.
    world.Frame(1.0 / 60);
    ads.SetFill(false, false);
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    EXPECT_FALSE(ads.isInterstitialReady());
    ads.showRewardedVideo();
    EXPECT_TRUE(results.size() == 1);  // never inside the caller's own call
    world.Frame(1.0 / 60);
    EXPECT_EQ(results, (std::vector<BKRewardedAdResult>{BKRewardedAdResult::Skipped,
                                                        BKRewardedAdResult::Failed}));
    EXPECT_EQ(ads.state().showing, HouseAdKind::None);
    EXPECT_NE(ads.Answer(BKRewardedAdResult::Finished), "");  // nothing on screen to answer
}

TEST_F(HouseAdsTest, UnderAutomationTheRewardedAdWaitsForTheAnswer) {
    ads.SetAwaitAnswers(true);
    ads.showRewardedVideo();
    // Far longer than the 2 second countdown, so the ad can only still be showing because it waits
    // for an answer.
    Seconds(5.0);
    EXPECT_EQ(ads.state().showing, HouseAdKind::Rewarded);
    EXPECT_TRUE(ads.state().waitingForAnswer);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(ads.Answer(BKRewardedAdResult::Finished), "");
    world.Frame(1.0 / 60);
    EXPECT_EQ(results, (std::vector<BKRewardedAdResult>{BKRewardedAdResult::Finished}));
}

TEST_F(HouseAdsTest, InterstitialAndBannerFollowFill) {
    ads.showInterstitial();
    EXPECT_EQ(ads.state().showing, HouseAdKind::Interstitial);
    EXPECT_FALSE(ads.isInterstitialReady());
    Seconds(1.1);
    EXPECT_EQ(ads.state().showing, HouseAdKind::None);
    EXPECT_EQ(shownCount, 1);

    int clicks = 0;
    // The handler refers to a local counter, so it has to be removed before this test returns.
    BriskoHandler<> click("Click", [&] { ++clicks; });
    BKAdvertisementManager::OnBriskoAdsAdClickedEvent.Add(click);
    ads.loadBanner();
    ads.showBanner();
    EXPECT_TRUE(ads.state().bannerVisible);
    ads.ClickBanner();
    ads.hideBanner();
    ads.ClickBanner();  // a hidden banner cannot be tapped
    EXPECT_EQ(clicks, 1);
    BKAdvertisementManager::OnBriskoAdsAdClickedEvent.Remove(click);
    // Only the banner's fill is given a value here.
    ads.SetFill(std::nullopt, std::nullopt, false);
    ads.loadBanner();
    ads.showBanner();
    EXPECT_FALSE(ads.state().bannerVisible);
}

// Does not use the fixture, whose SetUp already calls init.
TEST(HouseAdsInitTest, NothingIsAvailableBeforeInit) {
    engine::World world;
    auto& ads = BKAdvertisementManager::Instance();
    ads.Reset();
    ads.SetFill(true, true, true);
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    int inits = 0;
    BriskoHandler<> onInit("OnInit", [&] { ++inits; });
    BKAdvertisementManager::OnBriskoAdsSdkInitializedEvent.Add(onInit);
    ads.init("7e3a91c4");
    ads.init("7e3a91c4");
    // The second init raises no second event, and the first raises its event without a frame
    // passing.
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(ads.isRewardedVideoAvailable());
    BKAdvertisementManager::OnBriskoAdsSdkInitializedEvent.Remove(onInit);
    ads.Reset();
}

}  // namespace

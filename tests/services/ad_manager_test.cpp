/*
 * Drives the ad facade in a small scene against the real house-ad client and checks what the
 * player sees, what is paid and which analytics events are recorded. A typical test puts remote
 * values and game state in place first, then loads the scene, whose first frame runs the facade's
 * set-up and copies those values. It then calls the facade, answers the ad through the client and
 * compares the banner, the counters and the drained events. Results arrive on the frame after the
 * answer, so an outcome must be read after a frame has run. Pacing is tested by writing the
 * world's clock directly instead of waiting.
 */
#include "services/ad_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_scene.h"
#include "core/automation_bridge.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/handler_targets.h"
#include "engine/ui/text.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/orvex.h"
#include "publisher/publisher_pump.h"
#include "publisher/remote_config.h"
#include "scenes/ads_ui.h"

namespace {

using Type = AdManager::RewardedAdsType;
using engine::World;

using services_test::BuildAdScene;
using services_test::kFrame;

// Holds what the tests share: a world of its own for each test, and the process-wide client,
// remote config, analytics and game statics, which outlive a test and so are reset around it. The
// scene is registered here but not loaded, which leaves each test free to set remote values and
// purchases before the facade reads them.
class AdManagerTest : public ::testing::Test {
  protected:
    // Statics and singletons are emptied before anything is configured, since a reset placed later
    // would wipe the fresh settings. The client is reset ahead of its fill, durations and answer
    // mode for the same reason. The in-memory store keeps tests off a real profile.
    void SetUp() override {
        engine::AppStatics::ResetAll();
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        GameManager::ResetStatics();
        RemoteConfig::GetInstance().Reset();
        PublisherPump::Clear();
        Orvex::Start(OrvexOptions{});
        client.Reset();
        client.SetFill(true, true, true);
        // The first number is the rewarded ad's length in seconds; the countdown in the last test
        // starts from it.
        client.SetDurations(5.0, 3.0);
        // Rewarded ads end only when a test answers them.
        client.SetAwaitAnswers(true);
        world.AddScene("ads", BuildAdScene);
    }
    // Runs while the world still exists: gtest destroys the fixture's members after TearDown, so
    // the scene's objects go away with analytics already stopped and the statics already reset.
    void TearDown() override {
        Orvex::Stop();
        RemoteConfig::GetInstance().Reset();
        engine::AppStatics::ResetAll();
    }

    // Remote values for the scene loads that follow.
    void Remote(const std::string& json) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // with the earlier values.
        ASSERT_TRUE(RemoteConfig::GetInstance().LoadDocument(json, "test"));
    }

    // Loads the scene on `level` and runs its first frame (the facade's set-up);
    // the events of the load are drained.
    AdManager& Load(int level) {
        // The level has to be in place before the load, because the set-up in the first frame
        // already acts on it, as the attribution milestones show.
        GameManager::SetLevel(level);
        world.LoadSceneNow(0);
        world.Frame(kFrame);
        Orvex::DrainRecorded();
        // EXPECT and not ASSERT: gtest's fatal checks can return only from void functions, and
        // this one returns a reference.
        EXPECT_NE(AdManager::Instance, nullptr);
        return *AdManager::Instance;
    }

    // The analytics event names recorded since the last call.
    std::vector<std::string> Events() {
        // Draining removes the records, so calling this and ignoring the result is how a test
        // discards the events so far. Records of other kinds are dropped along with them.
        std::vector<std::string> out;
        for (const OutboxRecord& r : Orvex::DrainRecorded())
            if (r.kind == "event") out.push_back(r.name);
        return out;
    }

    // Answers the rewarded ad on screen and delivers the result (the next frame).
    void Answer(BKRewardedAdResult result) {
        // The client answers with an empty string when it accepts the result, otherwise with text
        // that gtest prints. The facade hears of the result in the frame below, not in this call.
        ASSERT_EQ(client.Answer(result), "");
        world.Frame(kFrame);
    }

    // Frames move this clock on from the value set here, so a test of an exact moment sets it
    // after Load and runs no frame before the check.
    void SetNow(double seconds) { world.time().realtimeSinceStartup = seconds; }

    // Looks at the strip object in the scene, which is separate from the client's own
    // bannerVisible; the tests check both because the facade has to keep them in step. If no strip
    // is found, it counts as hidden.
    bool BannerStripShown() {
        engine::GameObject* strip = engine::GameObject::Find("BannerArea");
        return strip && strip->activeInHierarchy();
    }

    // Finds the object by the name of its handler and taps it through the event system, so a
    // hidden control refuses as it would for a player. A failed lookup comes back as a failed
    // result rather than a test failure, which lets a test expect the refusal.
    engine::UiResult Tap(const char* handler) {
        engine::UiLookup target = engine::HandlerTargets::Find(handler);
        if (!target) return engine::UiResult::Fail(target.error);
        return engine::EventSystem::Get().Tap(target.object);
    }

    World world;
    // One instance for the whole process, unlike the world above, hence the reset in SetUp.
    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
};

// ---- set-up ------------------------------------------------------------------------

TEST_F(AdManagerTest, AdsOffMeansNoBannerAndNoInterstitialButRewardedAdsStillPay) {
    // With a zero interval here and the clock at 500 s below, pacing would let an interstitial
    // through at level 12, so the refusal can come only from ads being off.
    Remote(R"({"removeAdsActive":false,"adsActive":false,"ad_interval":0})");
    AdManager& ads = Load(12);
    // Whatever its name says, this flag is the facade's "ads are off" state; the table in the next
    // test pins down when it is set.
    EXPECT_TRUE(ads.isEditorBuild);
    EXPECT_FALSE(BannerStripShown());
    EXPECT_FALSE(client.state().bannerLoaded);

    SetNow(500.0);
    ads.ShowInterstitial(true);
    EXPECT_EQ(client.state().showing, HouseAdKind::None);

    int paid = 0;
    AdManager::SetRewardOperation(Type::SHOP_MONEY, [&] { ++paid; });
    ads.ShowRewarded(Type::SHOP_MONEY);
    EXPECT_EQ(client.state().showing, HouseAdKind::Rewarded);
    Answer(BKRewardedAdResult::Finished);
    EXPECT_EQ(paid, 1);
    // Restoring the banner after the ad keeps it off as well.
    EXPECT_FALSE(BannerStripShown());
    EXPECT_FALSE(client.state().bannerVisible);
    // The order is part of the check: the tap, the impression, the general result, then the result
    // under the placement's name.
    EXPECT_EQ(Events(), (std::vector<std::string>{"rw_SHOP_MONEY_tapped", "rw_ad_impression",
                                                  "rw_ad_completed", "rw_SHOP_MONEY_completed"}));
}

TEST_F(AdManagerTest, AdsAreOffByTheNoAdsPurchaseOnlyWhileTheRemoveAdsOfferIsLive) {
    struct Row {
        bool removeAdsActive, adsActive;
        int noAdsPurchased;
        bool adsOff;
    };
    // The offer flag picks which input decides. With removeAdsActive false, ads are off when
    // adsActive is false; with it true, ads are off when the purchase is 1. So {true, false, 0}
    // leaves ads on although adsActive is false, and {false, true, 1} leaves them on although the
    // purchase was made.
    const Row rows[] = {
        {false, true, 0, false},  // ads on
        {false, false, 0, true},  // ads off remotely
        {false, true, 1, false},  // the purchase alone does not switch the facade off...
        {true, false, 0, false},  // ...and with the offer live adsActive is not consulted
        {true, true, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.removeAdsActive << row.adsActive << row.noAdsPurchased);
        // Both keys are written for each row, so no value from the row before can decide the
        // result.
        Remote(std::string("{\"removeAdsActive\":") + (row.removeAdsActive ? "true" : "false") +
               ",\"adsActive\":" + (row.adsActive ? "true" : "false") + "}");
        GameManager::SetNoAdsPurchased(row.noAdsPurchased);
        AdManager& ads = Load(3);
        EXPECT_EQ(ads.isEditorBuild, row.adsOff);
        // The banner needs ads on and no purchase.
        const bool banner = !row.adsOff && row.noAdsPurchased == 0;
        // The third row separates the two rules: the facade counts ads as on, yet the purchase
        // alone keeps the banner away.
        EXPECT_EQ(BannerStripShown(), banner);
        EXPECT_EQ(client.state().bannerVisible, banner);
    }
}

TEST_F(AdManagerTest, SetUpTakesTheTimeScaleAndTheRemoteCopies) {
    Remote(R"({"time_scale":0.5,"ad_interval":45,"ad_level_interval":2,
               "is_banner_active":false})");
    AdManager& ads = Load(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(ads.adInterval, 45);
    EXPECT_EQ(ads.adLevelInterval, 2);
    EXPECT_EQ(ads.interstitialStartLevel, 2);  // the table reads it from the same key
    EXPECT_FALSE(ads.bannerActive);
    EXPECT_FALSE(ads.mBannerLoaded);
    EXPECT_FALSE(BannerStripShown());
    // Switching the banner off remotely does not touch the wish to have one; the two are kept
    // apart, and either can keep the banner down.
    EXPECT_TRUE(AdManager::mIsBannerNeedsToOpen);
}

// ---- the no-ads purchase -----------------------------------------------------------

TEST_F(AdManagerTest, ANoAdsPurchaseRefusesTheNextInterstitialAndHidesTheBanner) {
    Remote(R"({"ad_interval":0})");
    AdManager& ads = Load(12);
    ASSERT_TRUE(BannerStripShown());
    ASSERT_TRUE(client.state().bannerVisible);
    SetNow(500.0);

    // Bought after the set-up, so the facade can't rely on what it read then: it has to look at
    // the purchase again on each request.
    GameManager::SetNoAdsPurchased(1);
    ads.ShowInterstitial(true);
    EXPECT_EQ(client.state().showing, HouseAdKind::None);
    // Asks for the banner to be shown, and the purchase turns that into hiding it.
    ads.ShowHideBanner(true, true);
    EXPECT_FALSE(BannerStripShown());
    EXPECT_FALSE(client.state().bannerVisible);
    EXPECT_TRUE(Events().empty());
}

// ---- interstitial pacing -----------------------------------------------------------

TEST_F(AdManagerTest, InterstitialPacingTestsEveryConditionStrictly) {
    // The remote table feeds the start level from the key of the level
    // interval, so one number sets both.
    struct Row {
        const char* what;
        int levelInterval, interval;
        int level, lastLevel;
        float lastTime;
        double now;
        bool ready;
        bool shown;
    };
    // Each refused row fails a single condition. The level must be above the start level (5
    // against 5 is refused, 6 passes) and the time since the last ad above the interval (130 - 100
    // = 30 is refused, 30.5 passes). The gap in levels needs only to reach its interval: 13 - 10 =
    // 3 passes with an interval of 3, while 12 - 10 = 2 does not.
    const Row rows[] = {
        {"level at the start level", 5, 0, 5, 0, 0, 100, true, false},
        {"level past the start level", 5, 0, 6, 1, 0, 100, true, true},
        {"exactly the interval since the last one", 0, 30, 9, 1, 100, 130.0, true, false},
        {"just over the interval", 0, 30, 9, 1, 100, 130.5, true, true},
        {"no interstitial ready", 0, 0, 9, 1, 0, 100, false, false},
        {"too few levels since the last one", 3, 0, 12, 10, 0, 100, true, false},
        {"enough levels since the last one", 3, 0, 13, 10, 0, 100, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Remote("{\"ad_level_interval\":" + std::to_string(row.levelInterval) +
               ",\"ad_interval\":" + std::to_string(row.interval) + "}");
        client.SetFill(true, row.ready);
        // The last level and time live in GameManager and survive the scene load, so they can be
        // set before it.
        GameManager::SetLastIntersititalShowLevel(row.lastLevel);
        GameManager::SetLastIntersititalShowTime(row.lastTime);
        AdManager& ads = Load(row.level);
        // Set after Load, whose frame would otherwise move the clock past the exact 130.0 that the
        // boundary row needs.
        SetNow(row.now);

        ads.ShowInterstitial(true);
        const bool shown = client.state().showing == HouseAdKind::Interstitial;
        EXPECT_EQ(shown, row.shown);
        const std::vector<std::string> events = Events();
        if (row.shown) {
            EXPECT_EQ(events, std::vector<std::string>{"int_ad_impression"});
            EXPECT_EQ(GameManager::LastIntersititalShowLevel(), row.level);
            EXPECT_FLOAT_EQ(GameManager::LastIntersititalShowTime(), static_cast<float>(row.now));
            // The client reported it shown: the banner is back as wished.
            EXPECT_TRUE(client.state().bannerVisible);
        } else {
            EXPECT_TRUE(events.empty());
            // A refused request must leave the stored level and time alone; if it moved them, each
            // refusal would push the next interstitial further away.
            EXPECT_EQ(GameManager::LastIntersititalShowLevel(), row.lastLevel);
            EXPECT_FLOAT_EQ(GameManager::LastIntersititalShowTime(), row.lastTime);
        }
        // Clears the screen for the next row; a row that showed nothing goes through it too.
        client.CloseInterstitial();
    }
}

TEST_F(AdManagerTest, TheImpressionNamesTheLevelLessOneOnlyWhenAsked) {
    Remote(R"({"ad_interval":0})");
    for (bool decrease : {true, false}) {
        AdManager& ads = Load(9);
        // The second pass needs a later moment, because the first one stored 1000 as the last show
        // time and the comparison is strict: even with a zero interval, 0 s since the last ad
        // would be refused, while 100 s passes.
        SetNow(1000.0 + (decrease ? 0 : 100));
        ads.ShowInterstitial(decrease);
        // The analytics service's revenue records of the same ad are not the publisher's.
        std::vector<OutboxRecord> records;
        for (OutboxRecord& r : Orvex::DrainRecorded())
            if (r.kind == "event") records.push_back(std::move(r));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].name, "int_ad_impression");
        // The argument changes the level in the record, not the player's level: 9 is reported as 8
        // when the decrease is asked for.
        EXPECT_EQ(records[0].level, decrease ? 8 : 9);
        client.CloseInterstitial();
    }
}

TEST_F(AdManagerTest, AFinishedRewardedAdRestartsTheInterstitialClock) {
    Remote(R"({"ad_interval":30})");
    AdManager& ads = Load(12);
    AdManager::SetRewardOperation(Type::SHOP_MONEY, [] {});
    ads.ShowRewarded(Type::SHOP_MONEY);
    SetNow(200.0 - kFrame);  // the result arrives one frame later, at 200 s
    Answer(BKRewardedAdResult::Finished);
    EXPECT_NEAR(GameManager::LastIntersititalShowTime(), 200.0f, 1e-3f);

    // Counted from the rewarded ad at 200 s, 229.9 is 29.9 s later and inside the interval of 30,
    // and 230.5 is 30.5 s later and past it. Without the restart the first request would be let
    // through.
    SetNow(229.9);
    ads.ShowInterstitial(true);
    EXPECT_EQ(client.state().showing, HouseAdKind::None);
    SetNow(230.5);
    ads.ShowInterstitial(true);
    EXPECT_EQ(client.state().showing, HouseAdKind::Interstitial);
}

// ---- rewarded results --------------------------------------------------------------

TEST_F(AdManagerTest, OnlyAFinishedAdPaysAndOnlyTheContinueHasADecline) {
    using R = BKRewardedAdResult;
    struct Row {
        Type type;
        R result;
        int rewards, declines;
        std::vector<std::string> events;
    };
    // Skipped and failed are alike for the player: no reward, and the decline runs if the
    // placement has one. They differ only in the event names. NITRO has no decline, so its skipped
    // ad runs neither operation.
    const Row rows[] = {
        {Type::CONTINUE, R::Skipped, 0, 1, {"rw_ad_skipped", "rw_CONTINUE_skipped"}},
        {Type::CONTINUE, R::Failed, 0, 1, {"rw_ad_failed", "rw_CONTINUE_failed"}},
        {Type::CONTINUE, R::Finished, 1, 0, {"rw_ad_completed", "rw_CONTINUE_completed"}},
        {Type::NITRO, R::Skipped, 0, 0, {"rw_ad_skipped", "rw_NITRO_skipped"}},
    };
    // One scene serves all the rows, and the operations are registered once. The decline runs in
    // both of the first two rows, so running an operation does not use up its registration.
    AdManager& ads = Load(4);
    int rewards = 0, declines = 0;
    AdManager::SetRewardOperation(Type::CONTINUE, [&] { ++rewards; });
    AdManager::SetRewardOperation(Type::NITRO, [&] { ++rewards; });
    AdManager::SetDeclineOperation(Type::CONTINUE, [&] { ++declines; });
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(AdManager::Name(row.type)) + " " + row.events[0]);
        rewards = declines = 0;
        ads.ShowRewarded(row.type);
        Events();  // the tap and the impression
        Answer(row.result);
        EXPECT_EQ(rewards, row.rewards);
        EXPECT_EQ(declines, row.declines);
        EXPECT_EQ(Events(), row.events);
        // The banner comes back whatever the result.
        EXPECT_TRUE(client.state().bannerVisible);
        EXPECT_TRUE(BannerStripShown());
    }
}

TEST_F(AdManagerTest, ARewardedAdLeavesTheBannerHiddenForAPlayerWithoutAds) {
    using R = BKRewardedAdResult;
    struct Row {
        bool noAdsBeforeLoad;  // bought before the scene, or during it (the ad-free zone)
        R result;
    };
    const Row rows[] = {
        {false, R::Finished},
        {false, R::Skipped},
        {true, R::Finished},
        {true, R::Failed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.noAdsBeforeLoad ? "before" : "during") +
                     " the scene, result " + std::to_string(static_cast<int>(row.result)));
        // Also takes back the purchase that the row before left behind.
        GameManager::SetNoAdsPurchased(row.noAdsBeforeLoad ? 1 : 0);
        AdManager& ads = Load(4);
        // From here both kinds of row hold the purchase. What differs is whether the facade
        // already knew of it in its set-up or still has a banner up, which the next call must take
        // down.
        GameManager::SetNoAdsPurchased(1);
        ads.ShowHideBanner(true, true);
        ASSERT_FALSE(client.state().bannerVisible);
        ads.ShowRewarded(Type::NITRO);
        // Handling a result normally restores the banner, and that step too has to respect the
        // purchase, whatever the result was.
        Answer(row.result);
        EXPECT_FALSE(client.state().bannerVisible);
        EXPECT_FALSE(BannerStripShown());
    }
}

TEST_F(AdManagerTest, TheBannerIsHiddenWhileTheRewardedAdIsOnScreen) {
    AdManager& ads = Load(4);
    ASSERT_TRUE(client.state().bannerVisible);
    ads.ShowRewarded(Type::NITRO);
    // No frame has run since the request, so the banner goes down within ShowRewarded itself.
    EXPECT_FALSE(client.state().bannerVisible);
    EXPECT_FALSE(BannerStripShown());
    // Hiding for the ad is not the player's wish: the next scene shows it again.
    EXPECT_TRUE(AdManager::mIsBannerNeedsToOpen);
}

TEST_F(AdManagerTest, ASkippedContinueWithNoDeclineRegisteredSaysWhatIsMissing) {
    AdManager& ads = Load(4);
    // Must exist before the result is delivered, since it holds only what is logged during its
    // lifetime. The test also counts on no decline being left from an earlier test.
    engine::LogCapture log;
    ads.ShowRewarded(Type::CONTINUE);
    Answer(BKRewardedAdResult::Skipped);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "ExplodePanel.ExplodePanelNoThanksHandleEvent is not in this build"));
}

TEST_F(AdManagerTest, EventNamesKeepTheDottedCapital) {
    AdManager& ads = Load(4);
    AdManager::SetRewardOperation(Type::TRY_THİS_CAR, [] {});
    ads.ShowRewarded(Type::TRY_THİS_CAR);
    Answer(BKRewardedAdResult::Finished);
    // U+0130 spelled as its UTF-8 bytes, so no editor can fold it to a plain I.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"rw_TRY_TH\xC4\xB0S_CAR_tapped", "rw_ad_impression",
                                        "rw_ad_completed", "rw_TRY_TH\xC4\xB0S_CAR_completed"}));
}

TEST_F(AdManagerTest, AFinishedAdOfAnUnregisteredPlacementGrantsNothingAndSaysWhatIsMissing) {
    struct Row {
        Type type;
        const char* message;
    };
    // Some placements name the handler that would have paid, others get the general message; the
    // table has one of each.
    const Row rows[] = {
        {Type::GET_UNIQCAR2, "ShopItem.Unicready27 is not in this build"},
        {Type::CONTINUE_FUEL, "CONTINUE_FUEL has no reward operation"},
    };
    AdManager& ads = Load(4);
    // Registered for a different placement, to show that an unregistered one does not fall back on
    // whatever operation happens to exist.
    int otherRewards = 0;
    AdManager::SetRewardOperation(Type::SHOP_MONEY, [&] { ++otherRewards; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // A fresh capture for each row, so a message logged for the first can't satisfy the
        // second.
        engine::LogCapture log;
        ads.ShowRewarded(row.type);
        Answer(BKRewardedAdResult::Finished);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, row.message));
    }
    EXPECT_EQ(otherRewards, 0);
}

TEST_F(AdManagerTest, JoiningTheEventByAnAdEntersItOnlyWhenTheJoinRan) {
    AdManager& ads = Load(6);
    ads.ShowRewarded(Type::EVENT_JOIN);
    Answer(BKRewardedAdResult::Finished);
    EXPECT_EQ(GameManager::InEvent(), 0);  // no event panel registered: nothing granted

    int started = 0;
    // The operation sees InEvent still at 0 and the flag turns 1 after it returns, so code in the
    // operation must not expect the player to be in the event yet.
    AdManager::SetRewardOperation(Type::EVENT_JOIN, [&] {
        EXPECT_EQ(GameManager::InEvent(), 0);  // the panel starts first
        ++started;
    });
    ads.ShowRewarded(Type::EVENT_JOIN);
    Answer(BKRewardedAdResult::Finished);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(GameManager::InEvent(), 1);
}

// The facade remembers one pending placement, and a new request overwrites it even when no new ad
// can be shown. Here the ad opened for SHOP_MONEY pays CHEST: the second tap is recorded without a
// second impression, and the single result goes to the later name.
TEST_F(AdManagerTest, ASecondRequestBeforeTheResultTakesTheResult) {
    AdManager& ads = Load(4);
    int shop = 0, chest = 0;
    AdManager::SetRewardOperation(Type::SHOP_MONEY, [&] { ++shop; });
    AdManager::SetRewardOperation(Type::CHEST, [&] { ++chest; });
    ads.ShowRewarded(Type::SHOP_MONEY);
    // The first ad is still on screen, so the client has none ready for the second.
    ads.ShowRewarded(Type::CHEST);
    Answer(BKRewardedAdResult::Finished);
    EXPECT_EQ(shop, 0);
    EXPECT_EQ(chest, 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"rw_SHOP_MONEY_tapped", "rw_ad_impression",
                                                  "rw_CHEST_tapped", "rw_ad_completed",
                                                  "rw_CHEST_completed"}));
}

TEST_F(AdManagerTest, WithNoRewardedFillOnlyTheTapIsRecorded) {
    AdManager& ads = Load(4);
    // Withdrawn after the load, so the facade has to ask the client at the time of the request.
    client.SetFill(false, std::nullopt);
    EXPECT_FALSE(ads.IsRewardedReady());
    int paid = 0;
    AdManager::SetRewardOperation(Type::NITRO, [&] { ++paid; });
    ads.ShowRewarded(Type::NITRO);
    // Gives a result that should not exist a few frames to turn up before the counter is read.
    world.Frames(3, kFrame);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Events(), std::vector<std::string>{"rw_NITRO_tapped"});
    EXPECT_TRUE(client.state().bannerVisible);  // untouched
}

// ---- scene loads, focus and the client's events ------------------------------------

TEST_F(AdManagerTest, AfterASceneLoadOnlyTheNewFacadeHearsTheClient) {
    Load(4);
    AdManager* first = AdManager::Instance;
    AdManager& second = Load(4);
    ASSERT_NE(first, &second);
    client.ClickBanner();
    // One record, not two: a second would mean the facade of the first scene was still subscribed.
    EXPECT_EQ(Events(), std::vector<std::string>{"banner_ad_tapped"});

    // A facade gone while its ad was on screen leaves no callback behind.
    second.ShowRewarded(Type::DRAG_MODE);
    Events();
    // Destroys the facade with its ad still open; the frame that follows lets the removal finish
    // before Instance is checked.
    engine::Destroy(second.gameObject());
    world.Frame(kFrame);
    ASSERT_EQ(AdManager::Instance, nullptr);
    // The client still holds the ad and accepts the answer with nobody left to hear it. The frame
    // and the banner click after it would reach any callback left behind.
    ASSERT_EQ(client.Answer(BKRewardedAdResult::Finished), "");
    world.Frame(kFrame);
    client.ClickBanner();
    EXPECT_TRUE(Events().empty());
}

TEST_F(AdManagerTest, EachClientEventIsReportedOnce) {
    Remote(R"({"ad_interval":0})");
    AdManager& ads = Load(9);
    ads.ShowRewarded(Type::NITRO);
    client.ClickAd();
    Answer(BKRewardedAdResult::Skipped);
    SetNow(1000.0);
    ads.ShowInterstitial(true);
    // The same call reports under the kind of ad on screen: rw_ad_tapped above, int_ad_tapped
    // here. The banner click that follows counts although the interstitial is still open, because
    // the banner is back by then.
    client.ClickAd();
    client.ClickBanner();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"rw_NITRO_tapped", "rw_ad_impression", "rw_ad_tapped",
                                        "rw_ad_skipped", "rw_NITRO_skipped", "int_ad_impression",
                                        "int_ad_tapped", "banner_ad_tapped"}));
}

TEST_F(AdManagerTest, LosingFocusHidesTheBannerAndRegainingItFollowsTheWish) {
    AdManager& ads = Load(4);
    ASSERT_TRUE(client.state().bannerVisible);
    world.SetApplicationFocus(false);
    EXPECT_FALSE(client.state().bannerVisible);
    EXPECT_FALSE(BannerStripShown());
    world.SetApplicationFocus(true);
    EXPECT_TRUE(client.state().bannerVisible);
    EXPECT_TRUE(BannerStripShown());

    // This call changes the wish itself, so regaining focus brings nothing back. Losing focus, as
    // above, hides the banner and leaves the wish as it was.
    ads.ShowHideBanner(false, true);  // a screen that wants no banner
    world.SetApplicationFocus(false);
    world.SetApplicationFocus(true);
    EXPECT_FALSE(client.state().bannerVisible);
    EXPECT_FALSE(BannerStripShown());
}

// ---- attribution milestones --------------------------------------------------------

TEST_F(AdManagerTest, MilestoneLevelsSendTheirAttributionTokenWhenAdsAreOn) {
    struct Row {
        int level;
        bool adsActive;
        const char* token;  // null: nothing sent
    };
    // The milestones are 10, 20 and 30, not each tenth level: 40 sends nothing. The last row
    // repeats level 10 with ads off to show that the level alone is not enough.
    const Row rows[] = {
        {9, true, nullptr},   {10, true, "r7k2qa"}, {20, true, "m3x9td"},
        {30, true, "p5w1zc"}, {40, true, nullptr},  {10, false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        Remote(std::string("{\"adsActive\":") + (row.adsActive ? "true" : "false") + "}");
        GameManager::SetLevel(row.level);
        // Loaded by hand and not through Load(), which drains the events of the load, the very
        // ones this test reads.
        world.LoadSceneNow(0);
        world.Frame(kFrame);
        // The automation `events` answer, as a scenario sees it.
        nlohmann::ordered_json attribution = nlohmann::ordered_json::array();
        for (const auto& e : AutomationBridge::DrainEvents())
            if (e["kind"] == "attribution") attribution.push_back(e);
        if (!row.token) {
            EXPECT_TRUE(attribution.empty()) << attribution.dump();
            continue;
        }
        ASSERT_EQ(attribution.size(), 1u) << attribution.dump();
        EXPECT_EQ(attribution[0]["token"], row.token);
        EXPECT_EQ(attribution[0]["level"], row.level);
    }
}

// ---- the house-ad panels -----------------------------------------------------------

TEST_F(AdManagerTest, TheHouseAdPanelsFollowTheClientAndAnswerIt) {
    AdManager& ads = Load(9);
    int paid = 0;
    AdManager::SetRewardOperation(Type::GIFTBOX_MONEY, [&] { ++paid; });
    ads.ShowRewarded(Type::GIFTBOX_MONEY);
    // The panels copy the client's state as frames run, so a frame has to pass before they can be
    // looked at or tapped.
    world.Frame(kFrame);
    // The pointer stays good for the whole test, since the panel is switched on and off rather
    // than rebuilt.
    engine::GameObject* rewarded = engine::GameObject::Find("HouseAdCanvas/Rewarded");
    ASSERT_NE(rewarded, nullptr);
    EXPECT_TRUE(rewarded->activeInHierarchy());
    // The banner is down while the ad is up.
    EXPECT_FALSE(Tap("HouseAdPanel.ClickBanner").ok);
    EXPECT_TRUE(Tap("HouseAdPanel.ClickAd").ok);
    // Closing before the end counts as a skip, so nothing is paid and the skipped events follow.
    EXPECT_TRUE(Tap("HouseAdPanel.CloseRewarded").ok);
    world.Frame(kFrame);
    EXPECT_FALSE(rewarded->activeInHierarchy());
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"rw_GIFTBOX_MONEY_tapped", "rw_ad_impression",
                                                  "rw_ad_tapped", "rw_ad_skipped",
                                                  "rw_GIFTBOX_MONEY_skipped"}));
    EXPECT_TRUE(Tap("HouseAdPanel.ClickBanner").ok);
    EXPECT_EQ(Events(), std::vector<std::string>{"banner_ad_tapped"});

    // Without automation the countdown ends the ad as watched.
    client.SetAwaitAnswers(false);
    ads.ShowRewarded(Type::GIFTBOX_MONEY);
    world.Frames(30, kFrame);
    auto* countdown = engine::GameObject::Find("HouseAdCanvas/Rewarded/Countdown/Text")
                          ->GetComponent<engine::Text>();
    // After 30 frames the text still says 5, so a second that has begun counts as whole. The next
    // 300 frames, at 60 to the second, cover the rest of the five seconds, and the ad pays without
    // an answer.
    EXPECT_EQ(countdown->text, "Reward in 5");
    world.Frames(5 * 60, kFrame);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(rewarded->activeInHierarchy());
}

}  // namespace

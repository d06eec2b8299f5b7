// What reaches the analytics service beside the publisher's events: the
// level-up of each scene, the revenue of each shown ad, and finished rewarded ads.
#include "services/analytics_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_scene.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/orvex.h"
#include "publisher/outbox_json.h"
#include "publisher/publisher_pump.h"
#include "publisher/remote_config.h"
#include "scenes/ads_ui.h"
#include "services/ad_manager.h"

namespace {

using Type = AdManager::RewardedAdsType;
using R = BKRewardedAdResult;
using engine::World;

using services_test::BuildAdScene;
using services_test::kFrame;

// One record as the tests compare it: kind, name, level and parameters in order.
struct Sent {
    std::string kind, name;
    int level;
    // The parameters are kept as dumped JSON text, so key order and number format count in a
    // comparison: 0.0 does not equal 0.
    std::string params;
    bool operator==(const Sent&) const = default;
};
// GoogleTest prints both lists through this operator when a comparison fails, instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << s.kind << " " << s.name << " @" << s.level << " " << s.params;
}

class AnalyticsEventTest : public ::testing::Test {
  protected:
    // Statics and singletons outlive a test within one process, so each is put back here. The
    // scene is only registered; it is built when Load calls LoadSceneNow(0).
    void SetUp() override {
        engine::AppStatics::ResetAll();
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        GameManager::ResetStatics();
        RemoteConfig::GetInstance().Reset();
        ASSERT_TRUE(RemoteConfig::GetInstance().LoadDocument(R"({"ad_interval":0})", "test"));
        PublisherPump::Clear();
        Orvex::Start(OrvexOptions{});
        client.Reset();
        client.SetFill(true, true, true);
        // A shown ad now waits until the test calls Answer, so its impression can be checked
        // before its result.
        client.SetAwaitAnswers(true);
        world.AddScene("ads", BuildAdScene);
    }
    // The world is a member and is destroyed after this body, so its scene still exists while the
    // statics are reset.
    void TearDown() override {
        Orvex::Stop();
        RemoteConfig::GetInstance().Reset();
        engine::AppStatics::ResetAll();
    }

    // Loads the scene on `level` and runs its first frame; what that sent is returned.
    std::vector<Sent> Load(int level) {
        // The level must be set before the load, because the scene's first frame already reports
        // it.
        GameManager::SetLevel(level);
        world.LoadSceneNow(0);
        world.Frame(kFrame);
        return Drain();
    }
    // Empties the recorder whatever the filter: records of other kinds are dropped, not kept for a
    // later call. Null returns every kind.
    static std::vector<Sent> Drain(const char* kind = nullptr) {
        std::vector<Sent> out;
        for (const OutboxRecord& r : Orvex::DrainRecorded())
            if (!kind || r.kind == kind)
                out.push_back({r.kind, r.name, r.level, ToJson(r.params).dump()});
        return out;
    }

    World world;
    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
};

TEST_F(AnalyticsEventTest, EachSceneSendsTheLevelUpOnItsFirstFrameOnly) {
    for (int level : {1, 7, 31}) {
        SCOPED_TRACE(level);
        // Load returns records of all kinds; keeping only the analytics ones leaves the test
        // indifferent to what else a scene start sends.
        std::vector<Sent> sent;
        for (const Sent& s : Load(level))
            if (s.kind == "analytics") sent.push_back(s);
        const std::string params = R"({"level":)" + std::to_string(level) + "}";
        EXPECT_EQ(sent, (std::vector<Sent>{{"analytics", "level_up", level, params}}));
        // A second frame of the same scene must add nothing, while the next pass loads the scene
        // again and expects a new level-up.
        world.Frame(kFrame);
        EXPECT_TRUE(Drain("analytics").empty());
    }
}

TEST_F(AnalyticsEventTest, RewardedResultsSplitBetweenThePublisherAndTheAnalyticsService) {
    struct Row {
        Type type;
        R result;
        // Each result gives two publisher events in this order, a general one and one naming the
        // ad type. Only Finished also reaches the analytics service.
        std::vector<std::string> publisher;
        std::vector<Sent> analytics;
    };
    const Row rows[] = {
        {Type::NITRO, R::Skipped, {"rw_ad_skipped", "rw_NITRO_skipped"}, {}},
        {Type::NITRO, R::Failed, {"rw_ad_failed", "rw_NITRO_failed"}, {}},
        {Type::NITRO,
         R::Finished,
         {"rw_ad_completed", "rw_NITRO_completed"},
         {{"analytics", "Finished", 5, R"({"ad_source":"NITRO"})"}}},
        {Type::SHOP_MONEY,
         R::Finished,
         {"rw_ad_completed", "rw_SHOP_MONEY_completed"},
         {{"analytics", "Finished", 5, R"({"ad_source":"SHOP_MONEY"})"}}},
    };
    // The 5 in the expected analytics rows is this level.
    Load(5);
    AdManager::SetRewardOperation(Type::NITRO, [] {});
    AdManager::SetRewardOperation(Type::SHOP_MONEY, [] {});
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(AdManager::Name(row.type)) + " " + row.publisher[0]);
        AdManager::Instance->ShowRewarded(row.type);
        Drain();  // the tap and the impression
        ASSERT_EQ(client.Answer(row.result), "");
        // Records are read only after another frame, so a result handed on during that frame is
        // counted too.
        world.Frame(kFrame);
        std::vector<std::string> publisher;
        std::vector<Sent> analytics;
        for (const Sent& s : Drain()) {
            if (s.kind == "event") publisher.push_back(s.name);
            if (s.kind == "analytics") analytics.push_back(s);
        }
        EXPECT_EQ(publisher, row.publisher);
        EXPECT_EQ(analytics, row.analytics);
    }
}

TEST_F(AnalyticsEventTest, EveryShownAdSendsItsRevenueTwiceWithTheSameSevenParameters) {
    // The whole text is compared, so the seven keys must arrive in exactly this order.
    const std::string rewarded =
        R"({"ad_platform":"BriskoAds","ad_source":"house","ad_unit_name":"Rewarded",)"
        R"("ad_format":"house_rewarded","value":0.0,"currency":"USD","precision":"exact"})";
    const std::string interstitial =
        R"({"ad_platform":"BriskoAds","ad_source":"house","ad_unit_name":"Interstitial",)"
        R"("ad_format":"house_interstitial","value":0.0,"currency":"USD","precision":"exact"})";
    Load(7);
    AdManager::Instance->ShowRewarded(Type::NITRO);
    // Read before the ad is answered: the revenue goes out when the ad is shown, whatever its
    // result.
    EXPECT_EQ(Drain("analytics"), (std::vector<Sent>{
                                      {"analytics", "ad_impression", 7, rewarded},
                                      {"analytics", "custom_ad_impression", 7, rewarded},
                                  }));
    // The rewarded ad is closed and its result records are thrown away, so the next drain holds
    // the interstitial alone.
    ASSERT_EQ(client.Answer(R::Skipped), "");
    world.Frame(kFrame);
    Drain();

    // The level-end interstitial runs after the level moved on and names the level played.
    world.time().realtimeSinceStartup = 1000.0;
    AdManager::Instance->ShowInterstitial(true);
    // All kinds are drained here, which also fixes the order between them. The analytics records
    // carry the current level 7, the publisher event 7 - 1 = 6.
    EXPECT_EQ(Drain(), (std::vector<Sent>{
                           {"analytics", "ad_impression", 7, interstitial},
                           {"analytics", "custom_ad_impression", 7, interstitial},
                           {"event", "int_ad_impression", 6, "{}"},
                       }));
}

TEST_F(AnalyticsEventTest, AfterASceneLoadOnlyTheNewSceneHearsImpressions) {
    Load(3);
    // The second load replaces the first scene. If the old scene's listener stayed subscribed, one
    // ad would send four analytics records instead of two.
    Load(3);
    AnalyticsEvent* current = AnalyticsEvent::instance;
    ASSERT_NE(current, nullptr);
    AdManager::Instance->ShowRewarded(Type::NITRO);
    EXPECT_EQ(Drain("analytics").size(), 2u);
}

}  // namespace

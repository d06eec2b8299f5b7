/*
 * Passes a few game events to the analytics service. In each scene the component reports the
 * current level in Start, and from Awake to OnDestroy it listens to the ad client, turning each
 * impression into two events with the same parameters. Rewarded ad results come in separately,
 * through a static call that needs no component.
 */
#include "services/analytics_event.h"

#include <string>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/orvex.h"

AnalyticsEvent* AnalyticsEvent::instance = nullptr;

namespace {

const bool staticsRegistered =
    engine::AppStatics::Register([] { AnalyticsEvent::instance = nullptr; });

// Awake and OnDestroy both build their handler here, so Add and Remove are given the same name,
// target and method.
BriskoHandler<const ImpressionData&> ImpressionHandler(AnalyticsEvent* self) {
    return BriskoHandler<const ImpressionData&>("AnalyticsEvent.OnImpressionTrackedEvent", self,
                                                &AnalyticsEvent::OnImpressionTrackedEvent);
}

}  // namespace

void AnalyticsEvent::Awake() {
    instance = this;
    BKAdvertisementManager::OnBriskoAdsImpressionDataEvent.Add(ImpressionHandler(this));
    subscribed_ = true;
}

void AnalyticsEvent::Start() {
    Orvex::Analytics(Orvex::kLevelUpEvent, GameManager::Level(),
                     Params::New().Set(Orvex::kLevelParam, GameManager::Level()));
}

void AnalyticsEvent::OnDestroy() {
    // The client outlives the scene: a handler left behind would call a destroyed component.
    if (subscribed_)
        BKAdvertisementManager::OnBriskoAdsImpressionDataEvent.Remove(ImpressionHandler(this));
    subscribed_ = false;
    // Cleared only while it still points here, so a component that has already taken over in its
    // own Awake stays registered.
    if (instance == this) instance = nullptr;
}

void AnalyticsEvent::OnImpressionTrackedEvent(const ImpressionData& impression) {
    const Params params = Params::New()
                              .Set("ad_platform", BKAdvertisementManager::kPlatformName)
                              .Set("ad_source", impression.adNetwork)
                              .Set("ad_unit_name", impression.adUnit)
                              .Set("ad_format", impression.instanceName)
                              .Set("value", impression.revenue)
                              .Set("currency", "USD")
                              .Set("precision", impression.precision);
    // Read once, so both events carry the same level.
    const int level = GameManager::Level();
    Orvex::Analytics("ad_impression", level, params);
    Orvex::Analytics("custom_ad_impression", level, params);
}

void AnalyticsEvent::SendAdsResult(int levelId, BKRewardedAdResult result,
                                   std::string_view source) {
    // Skipped and failed ads stop here, so the event name can be fixed.
    if (result != BKRewardedAdResult::Finished) return;
    Orvex::Analytics("Finished", levelId, Params::New().Set(Orvex::kAdSourceParam, source));
}

#pragma once
// The few events that go to the analytics service rather than the publisher:
// the level on entering a scene, the revenue of every shown ad, and each
// rewarded ad watched to the end. One per scene (`instance`).
#include <string_view>

#include "engine/core/component.h"

enum class BKRewardedAdResult;
struct ImpressionData;

class AnalyticsEvent : public engine::Behaviour {
  public:
    static AnalyticsEvent* instance;

    // The same seven parameters go out as "ad_impression" and "custom_ad_impression":
    // the publisher's dashboards read one, the revenue model the other.
    void OnImpressionTrackedEvent(const ImpressionData& impression);
    // A finished rewarded ad, tagged with its placement; other results send nothing.
    // It keeps no state, so the ad facade reaches it whether or not the scene holds one.
    static void SendAdsResult(int levelId, BKRewardedAdResult result, std::string_view source);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool subscribed_ = false;
};

#pragma once
// The ad-free zone's countdown. Its end moment is kept in the profile, so the
// zone survives restarts and counts the time the game was closed; each scene
// compares it with trusted time once, then counts down on the one-second
// beat and by the time the game spent paused. When the time left runs out the
// zone ends, once: the no-ads flag is cleared and the ad count starts over.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/time_calculator.h"
#include "engine/core/component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class TimeDebug : public engine::Behaviour {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimeDebug* Instance;

    // ---- scene wiring ----
    engine::Text* TextTimer = nullptr;
    engine::GameObject* TimerBG = nullptr;
    engine::GameObject* NoAdsZoneButton = nullptr;  // shown again when the zone ends
    // Makes the stored key names unique; from the settings.
    std::string SaveToken;

    bool HasActiveSpecialOfferBundle = false;  // a countdown was set up in this scene
    double _limitedTimedOfferTimeSpan = 0.0;   // seconds left
    double _defaultTimeReduceAmount = 1.0;     // seconds taken off per beat
    bool isLimitedOffer = false;               // the countdown is running

    TimeDebug();

    // Starts the countdown from the stored end moment, or sets a new one up;
    // once per scene, on the next trusted time.
    void CheckLimitedBundleListUpdates();
    // Whether the time this countdown was set up with came from the time
    // service; with the device clock standing in, moving it moves the zone.
    bool timeVerified() const { return timeVerified_; }

    // "PrefLimitedTimeOffer" + SaveToken + "HasDateTime": the zone's end moment.
    std::string DateTimeKey() const;
    static constexpr std::string_view kCooldownKey = "PrefLimitedTimeOfferHasCooldown";
    // A stored end further ahead than any zone lasts meets a clock that is wrong one way
    // or the other; the zone then runs to this end instead, and the stored end waits.
    static constexpr std::string_view kBoundedEndKey = "PrefLimitedTimeOfferHasBoundedEnd";

    // "mm:ss" under an hour ("05:09"), "h:mm:ss" from an hour on ("3:02:05").
    static std::string FormatTimeLeft(double seconds);
    // The stored form of a moment, the same in every locale: "2021-03-01T12:00:00Z" (UTC).
    static std::string FormatMoment(TimePoint moment);
    // A stored moment, or the minimum date when the text is not in the stored form.
    static TimePoint ParseMoment(std::string_view text);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // The set-up with trusted time T; true when a countdown runs.
    bool SetUpWith(TrustedTime time);
    bool ResumeBoundedZone(TimePoint now, int minutes);
    void StartCountdown(double seconds);
    engine::Routine StartCountdownAfter(double seconds);
    void Tick();
    void TickAway(int seconds);
    // Takes `seconds` off and refreshes the text; the zone ends at 0.
    void Reduce(double seconds);
    void EndZone();
    void Subscribe();
    void Unsubscribe();

    bool setUpAsked_ = false;
    bool ended_ = false;
    bool subscribed_ = false;
    bool timeVerified_ = false;
    TimePoint endMoment_{};
};

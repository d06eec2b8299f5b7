#pragma once
// Beats once per second and once per ten seconds of scaled time for its
// subscribers (so no beats while the time scale is 0), reports the whole
// seconds the application spent paused (device clock), and runs an optional
// minutes:seconds countdown label.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "publisher/brisko_action.h"

class ControllerTime : public engine::Behaviour {
  public:
    static ControllerTime* Instance;

    // A beat is live while its list has handlers: adding the first switches it
    // on, removing the last switches it off. Handlers run in the order added.
    BriskoAction<> OnTick;
    BriskoAction<> OnTenTick;
    BriskoAction<int> OnTickAway;  // seconds spent away, truncated

    bool useTickSystem = false;
    bool useTenTickSystem = false;
    bool useTickAwaySystem = false;
    float tickSystemBaseTime = 1.0f;
    float tenTickSystemBaseTime = 10.0f;
    float tickSystemCurrentTime = 1.0f;  // seconds left until the next beat
    float tenTickSystemCurrentTime = 10.0f;
    // Local device time of the last pause; the minimum until one was seen.
    std::chrono::system_clock::time_point pauseDateTime =
        std::chrono::system_clock::time_point::min();

    // The countdown, never negative; setting it refreshes the label.
    float TimeCounter() const { return timeCounter_; }
    void SetTimeCounter(float seconds);
    // Receives the label text ("2:05") on every change; the scene binds it to its label.
    std::function<void(const std::string&)> TextTime;
    const std::string& timeText() const { return timeText_; }

    // "m:ss", minutes not padded: 125.7 -> "2:05", 600 -> "10:00".
    static std::string FormatMinutesSeconds(float seconds);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    float timeCounter_ = 0.0f;
    std::string timeText_;
};

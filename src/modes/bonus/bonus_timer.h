#pragma once
// The race timer of the timed races (the bonus level and both forms of the
// chase): a draining bar and a "00:SS" read-out started by the countdown's
// end. At 0 seconds left the race is lost; in a chase the fleeing car is
// weakened once the seconds left reach `AfterTimer`. Its screen group is
// opaque only while the race runs.
#include "engine/core/component.h"
#include "race/screens/race_widgets.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace engine

class BonusTimer : public engine::Behaviour, public BonusTimerView {
  public:
    static BonusTimer* instance;

    // ---- scene wiring ----
    engine::Slider* timerSlider = nullptr;  // the draining bar
    engine::Text* timerText = nullptr;      // the seconds left
    engine::Image* FillColor = nullptr;     // the bar's fill, pulsing in the last seconds
    engine::CanvasGroup* group = nullptr;   // the timer's screen group (the countdown's BonesShow)

    float _currentTime = 0.0f;  // whole seconds left
    int Ontheruntimer = 0;      // a chase's countdown, set by the chase builder
    int AfterTimer = 0;         // seconds left at which the chase's fleeing car is weakened
    float _duration = 0.0f;     // declared, not used
    bool stopTimer = false;     // declared, not used

    // "00:" and the seconds as a plain number ("00:9").
    static std::string Reading(int seconds);

    // Starts the countdown (BonusTimerView).
    void StaterProporties() override;
    void SetChaseClock(int seconds, int slowDownAt) override;
    // The timer object is hidden (every finish).
    void Hide() override;

  protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    engine::Routine Ticks();
    // The chase's fleeing car (the first "Enemy"), weakened for the last seconds.
    static void WeakenFleeingCar();
    static bool TimedRace();
    static bool Chase();
};

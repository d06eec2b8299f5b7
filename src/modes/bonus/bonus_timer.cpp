/*
 * Runs the clock of the bonus level and the chase on two tracks: a coroutine counts whole seconds
 * in `_currentTime` and decides the loss, while FixedUpdate drains the bar smoothly for show. A
 * chase needs SetChaseClock before StaterProporties, which fills the read-out and bar and starts
 * the coroutine; the bonus level takes its duration from the remote config. Both tracks look at
 * LevelManager::gameState, which the coroutine sets to Failed when time runs out.
 */
#include "modes/bonus/bonus_timer.h"

#include <string>

#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "outcome/outcome_calls.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

BonusTimer* BonusTimer::instance = nullptr;

namespace {

constexpr float kPulseSeconds = 5.0f;  // the fill pulses from this many seconds left
const engine::Color kPulseRed(1.0f, 0.5f, 0.5f, 1.0f);

}  // namespace

void BonusTimer::Awake() {
    instance = this;
    RaceScreens::links().bonusTimer.Set(this);
}

void BonusTimer::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string BonusTimer::Reading(int seconds) {
    return "00:" + std::to_string(seconds);
}

// Either flag makes it a chase, which selects both the source of the duration and the weakening of
// the fleeing car.
bool BonusTimer::Chase() {
    return RaceModes::OnTheRunActive || LevelManager::LevelTwoOnTheRunOn;
}

bool BonusTimer::TimedRace() {
    return RaceModes::BonusActivation || Chase();
}

// Only stores the numbers; a countdown already running keeps its seconds but sees a new
// `AfterTimer` at its next tick.
void BonusTimer::SetChaseClock(int seconds, int slowDownAt) {
    Ontheruntimer = seconds;
    AfterTimer = slowDownAt;
}

void BonusTimer::StaterProporties() {
    const int duration = Chase() ? Ontheruntimer : outcome::Remote().bonuslevelTimerCount;
    // A chase whose builder set no time runs untimed: a clock at 0 would weaken
    // the fleeing car from the first second and never end the race.
    if (duration <= 0) return;
    _currentTime = static_cast<float>(duration);
    if (timerSlider) {
        // The maximum is set before the value, so that a full bar is not measured against the old
        // range.
        timerSlider->SetMaxValue(static_cast<float>(duration));
        timerSlider->SetValueWithoutNotify(static_cast<float>(duration));
    }
    if (timerText) timerText->text = Reading(duration);
    StartCoroutine(Ticks());
}

// With 3 seconds the text shows 3, 2, 1, 0 and the loss falls after the third wait. The loop makes
// one more pass for 0 and ends at -1.
engine::Routine BonusTimer::Ticks() {
    while (_currentTime >= 0.0f) {
        if (timerText) timerText->text = Reading(static_cast<int>(_currentTime));
        co_await engine::WaitForSeconds{1.0f};
        _currentTime -= 1.0f;
        // True on every tick from `AfterTimer` down, so the weakening is repeated; it writes fixed
        // values, and repeating it does not add up.
        if (Chase() && _currentTime <= static_cast<float>(AfterTimer)) WeakenFleeingCar();
        // The exact float comparison works because the count starts from an int and drops by whole
        // ones. A race already finished is no longer Normal and is not turned into a loss.
        if (_currentTime == 0.0f && LevelManager::gameState == GameState::Normal) {
            // Out of time: lost, and the finish handling opens the failure screen.
            LevelManager::gameState = GameState::Failed;
            if (Player::instance) Player::instance->FinishFunc();
        }
    }
}

void BonusTimer::WeakenFleeingCar() {
    engine::GameObject* enemy = engine::GameObject::FindWithTag("Enemy");
    if (!enemy) return;
    Vehicle* v = enemy->GetComponent<Vehicle>();
    if (!v) return;
    v->_vehicleTorque.engineTorque = 1.0f;
    v->_vehicleTorque.speedOfGear = 0.5f;
    v->gearDelayTime = 1.0f;
}

// Outside a running race the group is made transparent and the bar stands still.
void BonusTimer::FixedUpdate() {
    if (!TimedRace()) return;
    if (LevelManager::gameState != GameState::Normal) {
        if (group) group->alpha = 0.0f;
        return;
    }
    if (timerSlider)
        timerSlider->SetValueWithoutNotify(timerSlider->value() - engine::Time::deltaTime());
    // PingPong swings between 0 and 0.5, so the colour goes at most halfway to the red: green and
    // blue fall from 1.0 to 0.75.
    if (FillColor && _currentTime <= kPulseSeconds)
        FillColor->color = engine::Color::Lerp(engine::Color::white(), kPulseRed,
                                               engine::Mathf::PingPong(engine::Time::time(), 0.5f));
}

void BonusTimer::Hide() {
    gameObject()->SetActive(false);
}

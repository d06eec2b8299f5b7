#pragma once
// The chase mode's screens: the offer popup and the claim panel (`OnTheRun`),
// the start-screen entry (`OnTheRunControl`), the catch on the fleeing car
// (`CollisionPlayer`, put on the fleeing car by `OnTheRunCatch`); the chase's
// clock is the race timer of bonus levels (`BonusTimer`). The chase mode's
// flag is the race's `RaceModes::OnTheRunActive`; the level-2 chase needs none.
#include <string>

#include "engine/core/component.h"
#include "race/screens/chase_view.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class ParticleSystem;
class Slider;
class Text;
}  // namespace engine

class OnTheRun : public engine::Behaviour {
  public:
    static OnTheRun* instance;
    static constexpr int kChaseCarIndex = 34;
    static constexpr int kChaseSteps = 3;  // the ladder; the claim follows the third win

    engine::GameObject* popup = nullptr;       // the offer
    engine::GameObject* NoThanks = nullptr;    // the popup's decline button
    engine::GameObject* claimPanel = nullptr;  // after the third chase
    engine::GameObject* Item = nullptr;        // shown when the car is claimed

    // Bound to the popup and the claim panel.
    void WatchRewardedOntherun();
    void NoThanksTab();
    void ClaimCar();
    // The ON_THE_RUN ad finished: the chase mode on, the scene reloaded.
    void PlayOntherunTrigger();
    // The popup with its decline button held back for `duration`.
    void ShowPopup(float duration);
    void NothanksDelay(float duration);
    // The claim panel after `duration`.
    void QuitDelay(float duration);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine NothanksRoutine(float duration);
    engine::Routine QuitRoutine(float duration);
};

class OnTheRunControl : public engine::Behaviour {
  public:
    static OnTheRunControl* instance;

    engine::GameObject* OnTheRunButton = nullptr;  // the chase button
    engine::Text* OntheRunText = nullptr;          // its label
    engine::Button* OntheRunBtn = nullptr;
    engine::GameObject* OnTheRunLockButton = nullptr;  // the locked badge
    engine::Text* lockText = nullptr;                  // its label
    engine::GameObject* NormalButton = nullptr;        // back to the normal levels
    engine::GameObject* CompletedButton = nullptr;     // found on initialisation; no behaviour
    engine::Text* levelCaption = nullptr;  // the start screen's level caption: the mode's name

    // Bound to the chase button and the back button.
    void TabOnTheRun();
    void NormalModePanel();
    // Every element of the entry shown or hidden (hidden at the level start).
    void Activater(bool status);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool on_ = false;  // the entry is offered on this start screen
};

// On the fleeing car: the chase is won by ramming it with the chase car.
class CollisionPlayer : public engine::Behaviour {
  public:
    engine::GameObject* EnemyIndıcator = nullptr;  // the marker over it
    engine::Animator* car = nullptr;               // crash animators, off until the catch
    engine::Animator* Wheel = nullptr;
    engine::ParticleSystem* partical = nullptr;
    bool hasEntered = false;  // the catch has happened
    int degmesayısı = 0;      // catches, logged only

    void OnCollisionEnter(const engine::Collision& collision) override;
};

// The catch watch: puts the collision check on the fleeing car the chase
// builder made. (The chase's clock is the race timer, `BonusTimer`.)
class OnTheRunCatch : public engine::Behaviour, public ChaseView {
  public:
    static OnTheRunCatch* instance;

    void FleeingCarBuilt(engine::GameObject* car) override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

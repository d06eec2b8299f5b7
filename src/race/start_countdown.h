#pragma once
// The countdown before a race (levels above 1): an animator state
// "StartCountdown" whose events call `TrafficSoundPlay` and, at its end,
// `GameStarter`, which sets the race going.
#include "engine/core/component.h"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

class StartCountdown : public engine::Behaviour {
  public:
    static StartCountdown* instance;

    engine::Animator* animator = nullptr;      // the countdown's animator, disabled until started
    engine::CanvasGroup* BonesShow = nullptr;  // fading group shown when a timed variant starts

    // Enables the animator and plays "StartCountdown".
    void CountdownStarter();
    // Animation events.
    void TrafficSoundPlay();
    void GameStarter();

    const engine::MethodTable* Methods() const override;

  private:
    void ChaseStarter();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

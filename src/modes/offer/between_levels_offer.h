#pragma once
// What the offers made between normal levels (the drag race, the bonus
// level) share: their popup, opened at once or as soon as a rewarded ad is
// ready, and its decline button, held back for the first second so the offer
// is read before it can be waved away.
#include "engine/core/component.h"

namespace engine {
class GameObject;
}  // namespace engine

class BetweenLevelsOffer : public engine::Behaviour {
  public:
    // ---- scene wiring ----
    engine::GameObject* popup = nullptr;
    engine::GameObject* Nothank = nullptr;  // the decline button

    static constexpr float kDeclineDelaySeconds = 1.0f;

  protected:
    // The offer is made: the decline button comes a second later and
    // `poppedEvent` is reported with the level. Open it before, now or when an ad is ready.
    void Made(const char* poppedEvent);
    void Open();
    void OpenWhenAdReady();
    // The popup hidden and no longer waiting for an ad.
    void Close();

    void Update() override;

  private:
    engine::Routine ShowNothankAfter(float seconds);
    bool waitingForAd_ = false;
};

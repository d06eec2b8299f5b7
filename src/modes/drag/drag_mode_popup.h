#pragma once
// The drag race offered between normal levels for a rewarded ad (`DRAG_MODE`):
// due on the level `draglevelstart` and every `dragLevelFrequency` levels
// after it, never right after a drag race, never while one is on. It opens
// behind the start screen once the gift box may be tapped (remote
// `dragShowfirsttime` on) or once a rewarded ad is ready (off); its decline
// button comes a second later, so the offer is read first.
#include "modes/offer/between_levels_offer.h"

namespace engine {
class Button;
}  // namespace engine

class DragModePopup : public BetweenLevelsOffer {
  public:
    static DragModePopup* instance;

    // ---- scene wiring (and the popup and its decline button) ----
    engine::Button* giftBoxButton = nullptr;  // the start screen's gift box; may be null

    // Whether the offer is due on `level` (start `start`, frequency `frequency`).
    static bool OfferDue(int level, int start, int frequency);

    // ---- bound to buttons ----
    void Drag();    // watch the ad
    void Normal();  // no thanks
    // The reward of a finished `DRAG_MODE` ad: the drag race, at once.
    void DragRewardTrigger();

    // Before the level controller's first frame, which sets the race state
    // back to BeforeStart: a scene reloaded in the middle of a race still reads Normal here.
    int ExecutionOrder() const override { return -100; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine OpenAfterGiftBox();
    bool waitingForGiftBox_ = false;
};

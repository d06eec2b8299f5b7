#pragma once
// The bonus level offered between normal levels: a timed run on a road of
// its own strewn with coins, each coin picked up paying into the level's
// reward. Due on the level `bonuslevelstart` and every `bonusLevelFrequency`
// levels after it, never right after a bonus level, never in a chase or in
// the middle of a race; entered with a free button (remote `bonusLevelNoAd`)
// or for a rewarded ad (`BONUS_LEVEL`). The mode is the static flag
// `RaceModes::BonusActivation`, set before the reload that builds the level.
#include <string>

#include "modes/offer/between_levels_offer.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class BonusLevel : public BetweenLevelsOffer {
  public:
    static BonusLevel* instance;

    // ---- scene wiring (and the popup and its decline button) ----
    engine::GameObject* PlayRw = nullptr;    // the watch-ad button
    engine::GameObject* PlayFree = nullptr;  // the free button
    engine::Text* HeaderText = nullptr;      // the popup's title
    engine::Text* levelCaption = nullptr;    // the start screen's level caption

    // Whether the offer is due on `level` (start `start`, frequency `frequency`).
    static bool OfferDue(int level, int start, int frequency);
    // "IN 25 SECONDS", in the player's language.
    static std::string Title(int seconds);
    // "BONU$ LEVEL 3", in the player's language.
    static std::string Caption(int bonusLevel);

    // ---- bound to buttons ----
    void WatchRw();  // watch the ad
    void Normal();   // no thanks
    // The free button, and the reward of a finished `BONUS_LEVEL` ad.
    void BonusRewardTrigger();

    // Before the level controller's first frame, which sets the race state
    // back to BeforeStart: a scene reloaded in the middle of a race still reads Normal here.
    int ExecutionOrder() const override { return -100; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

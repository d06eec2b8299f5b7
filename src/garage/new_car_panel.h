#pragma once
// The new-car offer after a won race: after the k-th boss level the k-th epic
// car, two levels before some boss levels a random rare car, fixed cars in the
// drag race, and in the timed event a car or coins at the end of a run. The
// car is claimed for a rewarded ad, or with ads off for 800 coins. The panel
// also runs the sequence that follows every win (Delay), so the victory
// screen opens exactly once: at once, after the offer closes, or 1.75 s on.
// One per scene (`instance`), in the race scene and the event scene.
#include <array>
#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "race/screens/new_car_offer.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class NewCarPanel : public engine::Behaviour, public NewCarOffer {
  public:
    static NewCarPanel* instance;
    static constexpr int kClaimCost = 800;  // coins, when ads are off

    // ---- scene wiring ----
    engine::GameObject* panel = nullptr;       // the whole panel
    engine::Text* t_newCar = nullptr;          // the title
    engine::Text* t_newCarCon = nullptr;       // the congratulation label
    engine::Button* b_gain = nullptr;          // the claim button
    engine::Text* b_gainText = nullptr;        // its label
    engine::Image* b_gainIcon = nullptr;       // its price icon (ad, cash)
    engine::GameObject* noThanks = nullptr;    // the no-thanks group
    engine::Image* carSpriteHolder = nullptr;  // the car picture
    engine::GameObject* b_CloserAfterClaim = nullptr;
    engine::GameObject* backdrop = nullptr;
    std::array<engine::GameObject*, 2> decorations{};

    // ---- state ----
    bool adsActive = true;  // copy of the remote switch taken on the first frame
    // The car on offer; its scene value (0) is also what the level strip's boss pictures count
    // from.
    int newCarIndex = 0;
    bool isOtherPanelOnComplete = false;  // the victory screen waits until this panel closes
    bool moneyReward = false;             // the panel shows the event's coin reward
    bool freeClaim() const { return freeClaim_; }
    bool victoryOpened() const { return victoryOpened_; }

    // ---- the post-race sequence (NewCarOffer) ----
    void Delay(bool isVictory) override;
    std::optional<int> BossPictureBase() const override { return newCarIndex; }

    // ---- operations ----
    void NewCarPanelOpener(int index);
    void RewardMoneyPanelOpener(int coin);
    void NewCarClaimHandleEvent();
    // Reward of GET_CAR.
    void NewCarClaimRewardTrigger();
    void NewCarPanelNoThanks();
    void NewCarPanelCloser();
    void EventNewCarPanelCloser();
    // The car a won level offers, 0 for none; always 0 in the drag race.
    int CompleteBossClaimSorgusu() const;
    // Mode 1: the offer layout follows `status`; mode 0: every element does.
    void Activator(bool status, int mode);

    // ---- rules ----
    // Whether a win of level `level` - 1 (the level already advanced) opens the
    // victory screen at once: no offer can follow unless (level - 1) mod
    // `bossLevelDensity` is 0 or 3.
    static bool VictoryAtOnce(int level, int bossLevelDensity);
    struct ClaimQuery {
        int level = 1;             // L, after the win
        int bossLevelDensity = 5;  // d
        bool dragMode = false;
        bool gasBreakSystemBalance = false;
        bool wheelTransformSystem = false;
        bool rareCarClaimerBool = true;
        bool epicCarClaimerBool = true;
    };
    // `owned(car)`; `draw(n)` an integer in 0..n-1.
    static int BossClaim(const ClaimQuery& q, const std::function<bool(int)>& owned,
                         const std::function<int(int)>& draw);
    // The event's end of a run: e = EventLevel - 1.
    enum class EventStep { Car, Victory, Coins };
    static EventStep EventStepFor(int e);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine DelayRoutine();
    engine::Routine OfferAfter(int car);
    engine::Routine ShowNoThanksAfter(float seconds);
    void OpenWaitingVictory();
    void OpenVictory();
    void Pulse(engine::Text* label);
    void EventFinish();
    bool freeClaim_ = false;
    bool offering_ = false;  // a car is on offer and not yet claimed or declined
    bool victoryOpened_ = false;
};

#pragma once
// The gift box on the start screen: a rewarded ad (`GIFTBOX_MONEY`) pays a
// random 80..149 coins, collected from a popup, as often as ads are there.
// The coins fly to and count up on the scene's one coin counter (CashPanel).
// One per scene (`instance`).
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class GiftBox : public engine::Behaviour {
  public:
    static GiftBox* instance;
    static constexpr int kMinReward = 80;
    static constexpr int kMaxReward = 149;  // inclusive

    // ---- scene wiring ----
    engine::GameObject* Box = nullptr;  // the gift box group on the start screen
    engine::Button* Giftbox = nullptr;  // its button
    engine::GameObject* Popup = nullptr;
    engine::GameObject* BG = nullptr;
    std::vector<engine::GameObject*> OtherIcons;  // start-screen icons hidden under the popup
    engine::Text* watchAdGainCashText = nullptr;  // "+" and the amount
    engine::GameObject* amountElement = nullptr;  // where the collected coins fly from

    int watchAdGainCash = 0;  // the amount drawn for the reward on offer

    // A reward amount, 80..149.
    static int DrawReward();

    void WatchAdHandleEvent();
    // Reward of a finished `GIFTBOX_MONEY` ad: the popup with a fresh amount.
    void WatchAdRewardTrigger();
    // The popup's collect button.
    void PopUp();
    // The coin counter pulses and counts up to the balance over `duration` s.
    void CashTextAnimate(float duration);
    // `count` coins fly from `startPos` to the coin counter.
    void SendImage(engine::GameObject* startPos, int count);
    // Hides the other start-screen icons (false) or shows again those it hid (true).
    void OtherIconsActivator(bool status);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void WaitForAd();
    engine::Routine EnableWhenAdReady();
    bool activation_ = false;
    std::vector<engine::GameObject*> hiddenIcons_;  // hidden by the popup, shown again by collect
};

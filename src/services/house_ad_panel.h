#pragma once
// The house ads on screen. The ad client keeps the state of the ad showing
// and draws nothing; this panel follows that state every frame: the
// full-screen rewarded panel with its countdown and close button, the
// interstitial panel, and the house banner inside the banner strip. Its
// buttons are the player's way to answer the client.
#include "engine/core/component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class HouseAdPanel : public engine::Behaviour {
  public:
    engine::GameObject* rewardedPanel = nullptr;
    engine::Text* rewardedCountdown = nullptr;
    engine::GameObject* interstitialPanel = nullptr;
    engine::Text* interstitialCountdown = nullptr;
    // The banner picture inside the strip the ad facade shows and hides.
    engine::GameObject* banner = nullptr;

    // Closing the rewarded panel before the client ends it: Skipped.
    void CloseRewarded();
    void CloseInterstitial();
    // A tap on the ad itself (rewarded or interstitial).
    void ClickAd();
    void ClickBanner();

  protected:
    void Start() override { Refresh(); }
    // Late, so an ad asked for in this frame's Update is on screen in this frame.
    void LateUpdate() override { Refresh(); }

  private:
    void Refresh();
};

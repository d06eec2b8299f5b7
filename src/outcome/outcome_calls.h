#pragma once
// The calls every level-end screen makes out of the race: ads through the ad
// facade, the interstitial that follows a plain choice, the scene reload that
// ends every choice, and the tuning table.
#include "services/ad_manager.h"

class RemoteConfigManager;

namespace outcome {

// Asks the facade for the rewarded ad of `type`; without a facade in the
// scene it says so (Warning) and nothing is shown.
void AskRewarded(AdManager::RewardedAdsType type);
// Asks for an interstitial; the facade's pacing decides whether one shows.
void AskInterstitial();
// Reloads the scene that is running, at the end of the frame.
void ReloadCurrentScene();
// The scene's tuning table, or the built-in defaults when the scene has none.
const RemoteConfigManager& Remote();

}  // namespace outcome

/*
 * Passes the level-end screens' requests on to the ad facade, the scene manager and the tuning
 * table, and deals here with a facade or table that is absent.
 */
#include "outcome/outcome_calls.h"

#include "core/remote_config_manager.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace outcome {

void AskRewarded(AdManager::RewardedAdsType type) {
    if (!AdManager::Instance) {
        engine::Log::Warning("OUTCOME", "rewarded ad {} asked for, but the scene has no ad facade",
                             AdManager::Name(type));
        return;
    }
    AdManager::Instance->ShowRewarded(type);
}

void AskInterstitial() {
    if (AdManager::Instance) AdManager::Instance->ShowInterstitial(true);
}

void ReloadCurrentScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

const RemoteConfigManager& Remote() {
    // Looked up on each call, so a table that appears later takes over from the defaults.
    if (RemoteConfigManager::instance) return *RemoteConfigManager::instance;
    // Never destroyed: it outlives every world that might read it.
    static const RemoteConfigManager* defaults = new RemoteConfigManager();
    return *defaults;
}

}  // namespace outcome

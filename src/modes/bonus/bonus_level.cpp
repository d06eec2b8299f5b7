#include "modes/bonus/bonus_level.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "outcome/complete_panel.h"
#include "outcome/outcome_calls.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/localization/mode_lines.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "services/ad_manager.h"

BonusLevel* BonusLevel::instance = nullptr;

namespace {

using Ads = AdManager::RewardedAdsType;

using engine::Show;

}  // namespace

bool BonusLevel::OfferDue(int level, int start, int frequency) {
    return OfferDueOnLevel(level, start, frequency);
}

std::string BonusLevel::Title(int seconds) {
    return LocalizationManager::Line(mode_lines::kInSeconds, std::to_string(seconds));
}

std::string BonusLevel::Caption(int bonusLevel) {
    return LocalizationManager::Line(mode_lines::kBonusCaption, std::to_string(bonusLevel));
}

void BonusLevel::Awake() {
    instance = this;
    AdManager::SetRewardOperation(Ads::BONUS_LEVEL, [] {
        if (instance) instance->BonusRewardTrigger();
    });
}

void BonusLevel::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::BONUS_LEVEL);
}

void BonusLevel::Start() {
    Close();
    if (RaceModes::BonusActivation) {
        if (levelCaption) levelCaption->text = Caption(GameManager::BonusLevel());
        // The reward pays for the coins of this level: those of earlier races were paid with them.
        Player::bonusMoney = 0;
    }
    const RemoteConfigManager& rc = outcome::Remote();
    // 1. The offer is switched on.
    if (!rc.bonusLevelActivation) return;
    // 2-3. Due by the level, and not below its start, after a bonus level, during one or a
    // chase, nor in the middle of a race.
    const int level = GameManager::Level();
    if (!OfferDue(level, rc.bonuslevelstart, rc.bonusLevelFrequency)) return;
    if (level < rc.bonuslevelstart || !CompletePanel::bonusPlayed || RaceModes::BonusActivation ||
        RaceModes::OnTheRunActive || LevelManager::gameState == GameState::Normal)
        return;
    // Nor over a drag race: one race cannot be both.
    if (RaceModes::DragActivation) return;
    // 4. Free at once, or for an ad once one is ready.
    if (HeaderText) HeaderText->text = Title(rc.bonuslevelTimerCount);
    Show(PlayFree, rc.bonusLevelNoAd);
    Show(PlayRw, !rc.bonusLevelNoAd);
    if (rc.bonusLevelNoAd)
        Open();
    else
        OpenWhenAdReady();
    // 5. The decline button a second later.
    Made("bonus_level_popped");
}

void BonusLevel::WatchRw() {
    outcome::AskRewarded(Ads::BONUS_LEVEL);
}

void BonusLevel::BonusRewardTrigger() {
    RaceModes::BonusActivation = true;
    outcome::ReloadCurrentScene();
    Close();
    Orvex::Event("rw_bonus_level_completed", GameManager::Level());
}

void BonusLevel::Normal() {
    Close();
    Orvex::Event("bonus_level_nothanks", GameManager::Level());
}

/*
 * Runs the result screen of a race, from the delayed opening to the scene reload that leaves it.
 * CompleteWith counts a chest key and waits, then Open gathers the race's facts into an Outcome,
 * and OpenedSet turns that into the set of elements to show. The player's choice then either pays
 * and reloads, or asks for a rewarded ad whose result returns through the operations registered in
 * Awake. The mode flags in RaceModes describe the race just run until one of those choices clears
 * them, so whatever reads them for display must run before that.
 */
#include "outcome/complete_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "outcome/cash_panel.h"
#include "outcome/dynamic_rewarded.h"
#include "outcome/finish_times.h"
#include "outcome/outcome_calls.h"
#include "presentation/localization/localization_manager.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "race/play_area.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "services/ad_manager.h"

using engine::Log;
using Ads = AdManager::RewardedAdsType;
using Element = CompletePanel::Element;

CompletePanel* CompletePanel::instance = nullptr;
bool CompletePanel::dragPlayed = true;
bool CompletePanel::bonusPlayed = true;

namespace {

// The two played flags start as true here and in the definitions above; change both places
// together.
const bool staticsRegistered = engine::AppStatics::Register([] {
    CompletePanel::instance = nullptr;
    CompletePanel::dragPlayed = true;
    CompletePanel::bonusPlayed = true;
});

// The board's time column and the line under the failure title.
constexpr const char* kWinnerTime = "{:.2f} s";
constexpr const char* kGapTime = "+{:.2f} s";
constexpr const char* kLostTo = "{} beat you by {:.2f} s";

const engine::Color kPlayerRowLost{1.0f, 0.26f, 0.31f, 1.0f};
const engine::Color kPlayerRowWon{0.51f, 0.88f, 0.18f, 1.0f};

int Level() {
    return GameManager::Level();
}

}  // namespace

// ---- rules ---------------------------------------------------------------------

CompletePanel::ElementSet CompletePanel::Set(std::initializer_list<Element> list) {
    ElementSet s;
    for (Element e : list) s.set(static_cast<int>(e));
    return s;
}

CompletePanel::ElementSet CompletePanel::OpenedSet(const Outcome& o) {
    using E = Element;
    // The order of the checks is the priority. A won chase that falls on a multiplier bar level
    // shows the finishing board and the bar, not the chase picture, and the bar always takes the
    // place of the triple button.
    if (o.victory) {
        if (o.multiplierBar)
            return Set(
                {E::Base, E::FinishingBoard, E::NextButton, E::RewardDisplay, E::MultiplierBar});
        if (o.chase)
            return Set(
                {E::Base, E::TripleButton, E::NextButton, E::RewardDisplay, E::ChasePicture});
        if (o.levelTwoChase)
            return Set(
                {E::Base, E::TripleButton, E::NextButton, E::RewardDisplay, E::RobberPicture});
        return Set({E::Base, E::FinishingBoard, E::TripleButton, E::NextButton, E::RewardDisplay});
    }
    // The skip set has no FailureTitle; ShowFailureReason fills that gap with lossHeading.
    if (o.skipOffered) return Set({E::Base, E::FinishingBoard, E::RetryButtons, E::SkipButton});
    // During a drag race between levels the level-two flag is ignored, so a lost drag race gets
    // the ordinary failure set with the board.
    if (o.levelTwoChase && !o.dragBetweenLevels)
        return Set({E::Base, E::FailureTitle, E::RetryButtons, E::RobberPicture});
    return Set({E::Base, E::FinishingBoard, E::FailureTitle, E::RetryButtons});
}

bool CompletePanel::SkipOffered(int failCount, int levelFailCount, bool skipActivation, bool chase,
                                bool levelTwoChase) {
    // Reaching the limit is enough: with levelFailCount 3 the skip appears from a fail count of 3
    // on. Either kind of chase rules it out, whatever the count.
    return failCount >= levelFailCount && skipActivation && !chase && !levelTwoChase;
}

bool CompletePanel::IsMultiplierBarLevel(bool dynamicrewarded, int level, int start,
                                         int frequency) {
    if (!dynamicrewarded) return false;
    if (level == start + 1) return true;
    // Counts levels from the first bar level. With start 5 and frequency 3 the bar comes at level
    // 6, then at 9 (9 - 5 - 1 = 3) and 12, but not at 7, where the remainder is 1. A frequency of
    // 0 leaves the dividend itself as remainder, so only level 6 matches and nothing is divided by
    // zero.
    const int dividend = level - start - 1;
    // C++ truncates toward zero like the rule wants; only the divisor 0 needs a word.
    const int remainder = frequency == 0 ? dividend : dividend % frequency;
    return remainder == 0;
}

std::string CompletePanel::TimeText(size_t place, float seconds, float winnerSeconds) {
    if (place == 0) return fmt::format(fmt::runtime(kWinnerTime), seconds);
    // Places after the first show their gap: 12.40 s behind a winner at 12.05 s reads "+0.35 s".
    // The lower bound keeps a minus sign from following the plus.
    return fmt::format(fmt::runtime(kGapTime), std::max(0.0f, seconds - winnerSeconds));
}

std::string CompletePanel::FailureReasonText(const std::vector<std::string>& names,
                                             const std::vector<float>& seconds,
                                             const std::string& me) {
    // The two lists are paired by index with the winner at 0, so a longer list is cut to the
    // shorter. The result is empty when there are no finishers, when the player won, or when the
    // player's name isn't among them; the caller hides the line on an empty text.
    const size_t n = std::min(names.size(), seconds.size());
    if (n == 0 || names[0] == me) return {};
    for (size_t i = 1; i < n; ++i)
        if (names[i] == me)
            // Never "by 0.00 s": the one who crossed first won by at least a hundredth.
            return fmt::format(fmt::runtime(kLostTo), names[0],
                               std::max(0.01f, seconds[i] - seconds[0]));
    return {};
}

void CompletePanel::UpdateModeFlags() {
    const RemoteConfigManager& rc = outcome::Remote();
    // Leaving a drag race clears its mode and returns early, so bonusPlayed keeps its old value.
    // Leaving a bonus level sets bonusPlayed to false and dragPlayed to true, and after any other
    // race both end up true. A mode is cleared here only while its remote setting is on.
    if (rc.dragbetweenLevelActivation && RaceModes::DragActivation) {
        RaceModes::DragActivation = false;
        dragPlayed = false;
        return;
    }
    if (rc.bonusLevelActivation && RaceModes::BonusActivation) {
        RaceModes::BonusActivation = false;
        bonusPlayed = false;
    } else {
        bonusPlayed = true;
    }
    dragPlayed = true;
}

// ---- lifecycle -----------------------------------------------------------------

void CompletePanel::Awake() {
    instance = this;
    // The operations look up `instance` when they run instead of capturing this panel, so a reward
    // that arrives after the panel is gone does nothing instead of using a dead pointer.
    AdManager::SetRewardOperation(Ads::CLAIMX3, [] {
        if (instance) instance->CompleteRewardTrigger(true);
    });
    AdManager::SetRewardOperation(Ads::SPEED_UP_AGAIN, [] {
        if (instance) instance->CompleteRewardTrigger(false);
    });
    AdManager::SetRewardOperation(Ads::SKIP_LEVEL, [] {
        if (instance) instance->SkipLevelRewardTrigger();
    });
}

void CompletePanel::OnDestroy() {
    // If another panel has already taken over, both the pointer and the ad operations belong to
    // it, and clearing them here would cut off its rewards.
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::CLAIMX3);
    AdManager::ClearRewardOperation(Ads::SPEED_UP_AGAIN);
    AdManager::ClearRewardOperation(Ads::SKIP_LEVEL);
}

// ---- opening -------------------------------------------------------------------

void CompletePanel::CompleteWith(bool isVictory, float duration) {
    // 1. A key picked up in a won race counts; the third opens the chest offer.
    if (isVictory && Player::instance && Player::instance->TakeKey) {
        // The key is saved at once, before the wait, so it counts even if the delayed opening
        // never runs. The offer opens when the count is exactly 3, not for each key beyond that.
        GameManager::SetChestKey(GameManager::ChestKey() + 1);
        if (GameManager::ChestKey() == 3) {
            if (Chest)
                Chest->SetActive(true);
            else
                Log::Debug("OUTCOME", "third chest key: no chest offer in this scene");
        }
    }
    // 2. The rest after `duration` seconds.
    StartCoroutine(OpenAfter(isVictory, duration));
}

engine::Routine CompletePanel::OpenAfter(bool isVictory, float duration) {
    co_await engine::WaitForSeconds{duration};
    Open(isVictory);
}

void CompletePanel::Open(bool isVictory) {
    const RemoteConfigManager& rc = outcome::Remote();
    // 3. and 4. The finishing board and the reward display.
    FillBoard(isVictory);
    ShowReward();

    Outcome o;
    o.victory = isVictory;
    o.chase = RaceModes::OnTheRunActive;
    o.levelTwoChase = LevelManager::LevelTwoOnTheRunOn;
    o.dragBetweenLevels = rc.dragbetweenLevelActivation && RaceModes::DragActivation;
    // Kept in a member because the later choices depend on it: CompleteRewardTrigger pays by the
    // bar or by the fixed triple according to this value, and both must agree with the amount
    // shown here.
    barLevel_ =
        isVictory && IsMultiplierBarLevel(rc.dynamicrewarded, Level(), rc.dynamicRewardStartLevel,
                                          rc.DynamicRewardLevelFrequency);
    o.multiplierBar = barLevel_;
    o.skipOffered = !isVictory && SkipOffered(GameManager::FailCount(), rc.levelFailCount,
                                              rc.levelSkipActivation, o.chase, o.levelTwoChase);
    if (isVictory) {
        // 5. The amount of the ad choice, the bar's or the triple's, as it will be
        // credited: the extra is clamped like every reward.
        if (barLevel_) {
            // Without a bar component the multiplier falls back to 2, the same fallback
            // CompleteRewardTrigger uses when it pays.
            const int index = dynamicrewarded ? dynamicrewarded->multiplierIndex : 2;
            if (dynamicTextVictory)
                dynamicTextVictory->text = std::to_string(CashPanel::MultipliedReward(index));
        } else {
            if (multiplierTextVictory)
                multiplierTextVictory->text = std::to_string(CashPanel::MultipliedReward(3));
            if (o.chase && chasePicture)
                chasePicture->sprite =
                    "OntherRunCar/Boss" + std::to_string(GameManager::OnTheRunLevel());
        }
    } else if (!o.skipOffered && o.levelTwoChase && !o.dragBetweenLevels) {
        // 6. The level-2 chase lost: the robber and a call to try again.
        if (robberPicture) robberPicture->sprite = "OntherRunCar/Robber";
        failureTitleLocalized = false;
        if (failureTitle) failureTitle->text = LocalizationManager::Line(34);
    }
    // 7. Open the set, then the ads setting's say on the buttons.
    opened_ = OpenedSet(o);
    // Elements outside the set are switched off as well, so the result doesn't depend on what the
    // scene had active. Unwired entries are skipped.
    for (int i = 0; i < kElementCount; ++i)
        if (elements[i]) elements[i]->SetActive(opened_[i]);
    // Needs opened_ to be set already, because it checks whether the failure title is showing.
    // ApplyAdsSetting comes last, since the loop above would otherwise switch the triple button
    // back on.
    ShowFailureReason(isVictory);
    ApplyAdsSetting();
}

void CompletePanel::FillBoard(bool isVictory) {
    const LevelManager* lm = LevelManager::instance;
    if (!lm) return;
    const std::string me = GameManager::Username();
    // Stops at the shorter of racers and rows, so extra racers are left off the board and extra
    // rows are left untouched.
    const size_t n = std::min(lm->leaderboardList.size(), leaderboardPoses.size());
    const FinishTimes* times = FinishTimes::instance;
    for (size_t i = 0; i < n; ++i) {
        const engine::GameObject* racer = lm->leaderboardList[i];
        const BoardRow& row = leaderboardPoses[i];
        if (!racer || !row.row) continue;
        row.row->SetActive(true);
        if (row.name) row.name->text = racer->name;
        // The time is looked up by place, not by name, so leaderboardList and the finish results
        // must be in the same order. A racer without a result yet gets an empty time.
        if (row.time)
            row.time->text =
                times && i < times->results().size()
                    ? TimeText(i, times->results()[i].seconds, times->results()[0].seconds)
                    : std::string();
        // The player's row is recognised by the name alone, compared with the profile's user name.
        if (racer->name != me) continue;
        if (row.name) row.name->color = engine::Color::white();
        if (row.time) row.time->color = engine::Color::white();
        if (row.image) row.image->color = isVictory ? kPlayerRowWon : kPlayerRowLost;
    }
}

void CompletePanel::ShowFailureReason(bool isVictory) {
    if (!failureReason) return;
    // Stays empty after a win or without recorded times, which hides the line further down.
    std::string why;
    if (!isVictory && FinishTimes::instance) {
        std::vector<std::string> names;
        std::vector<float> seconds;
        for (const FinishTimes::Result& r : FinishTimes::instance->results()) {
            names.push_back(r.name);
            seconds.push_back(r.seconds);
        }
        why = FailureReasonText(names, seconds, GameManager::Username());
    }
    failureReason->text = why;
    failureReason->gameObject()->SetActive(!why.empty());
    // Where the skip takes the title's place, a loss still says what it is.
    if (lossHeading) {
        // The heading shows only for a loss whose set lacks the failure title, as when a skip is
        // offered. It borrows the title's text, so Open has to write that text first.
        const bool titleShown = opened_[static_cast<int>(Element::FailureTitle)];
        lossHeading->gameObject()->SetActive(!isVictory && !titleShown);
        if (failureTitle) lossHeading->text = failureTitle->text;
    }
}

void CompletePanel::ShowReward() {
    if (!levelMoneyText) return;
    const int money = CashPanel::levelMoney;
    if (RaceModes::BonusActivation) {
        // levelMoney is taken as the full sum, and the bonus is split off for display: 300 with a
        // factor of 10 and 8 bonus pieces reads "220+80".
        const int bonus = outcome::Remote().bonuslevelMoneyFactor * Player::bonusMoney;
        levelMoneyText->text = std::to_string(money - bonus) + "+" + std::to_string(bonus);
    } else {
        levelMoneyText->text = std::to_string(money);
    }
}

void CompletePanel::ApplyAdsSetting() {
    if (outcome::Remote().adsActive) {
        if (nextButtonText) nextButtonText->text = LocalizationManager::Line(25);
        return;
    }
    // No ads: the plain choice alone, bigger and in the middle.
    if (engine::GameObject* triple = element(Element::TripleButton)) triple->SetActive(false);
    // Keeps opened_ in step with the button just hidden.
    opened_.reset(static_cast<int>(Element::TripleButton));
    if (nextButtonText) {
        nextButtonText->text = LocalizationManager::Line(28);
        if (auto* rt = nextButtonText->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({0, 30});
    }
    if (!nextButton) return;
    if (auto* rt = nextButton->GetComponent<engine::RectTransform>()) {
        rt->SetAnchoredPosition({0, -150});
        rt->transform()->SetLocalScale({1.5f, 1.5f, 0.0f});
    }
    engine::Transform* t = nextButton->transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(true);
}

void CompletePanel::Activator(bool status) {
    for (engine::GameObject* e : elements)
        if (e) e->SetActive(status);
    // opened_ must follow the elements here too, because ShowFailureReason relies on it.
    opened_ = status ? ElementSet().set() : ElementSet();
}

// ---- choices after a win -------------------------------------------------------

int CompletePanel::CoinsSinceRaceStart() {
    // PlayArea holds the balance from the start of the race: 1000 then and 1150 now gives 150.
    // Without a PlayArea the start counts as 0 and the whole balance is returned.
    const int atStart = PlayArea::instance ? PlayArea::instance->currentlevelmoney : 0;
    return GameManager::TotalCoin() - atStart;
}

void CompletePanel::FlyCoins(int count, float countSeconds) {
    CashPanel* cash = CashPanel::instance;
    if (!cash) return;
    // The coins start from the reward text. If it isn't wired no coins fly, but the counter still
    // runs up to the balance.
    if (levelMoneyText)
        if (auto* rt = levelMoneyText->GetComponent<engine::RectTransform>())
            cash->SendImage(rt->position(), count);
    cash->CashTextAnimate(countSeconds);
}

void CompletePanel::LockVictoryButtons() {
    if (watchAdsButton) watchAdsButton->interactable = false;
    if (nextButton) nextButton->interactable = false;
    if (dynamicrewarded && dynamicrewarded->rewardedButton)
        dynamicrewarded->rewardedButton->interactable = false;
}

void CompletePanel::LevelPassVictoryHandleEvent(int isAds) {
    if (isAds != 0 && isAds != 1) {
        Log::Error("OUTCOME", "LevelPassVictoryHandleEvent takes 0 or 1, not {}", isAds);
        return;
    }
    const int money = CashPanel::levelMoney;
    if (isAds == 1) {
        // Nothing is paid or locked here. The coins come when the ad service runs the CLAIMX3
        // operation, which calls CompleteRewardTrigger(true).
        outcome::AskRewarded(Ads::CLAIMX3);
        if (barLevel_)
            Orvex::Event("dynamic_bar_ads_", Level(),
                         Params::New().Set("dynamicindex",
                                           dynamicrewarded ? dynamicrewarded->multiplierIndex : 2));
        else
            Orvex::Event("user_collect_ads_x3", Level(), Params::New().Set("coin", money));
        return;
    }
    // 1. Leaving a side mode; 2. the coins fly; 3. no second press.
    UpdateModeFlags();
    // The level's reward is already in the balance, so this only shows it; declining the ad adds
    // no coins.
    FlyCoins(12, 0.5f);
    LockVictoryButtons();
    // 4. What the race earned.
    Orvex::Event("user_victory_noThanks", Level(), Params::New().Set("coin", money));
    Orvex::Transaction("coin", Level(), CoinsSinceRaceStart(), GameManager::TotalCoin(),
                       "levelend_noThanks");
    // 5. The next race.
    StartCoroutine(ReloadAfter(1.0f, true));
}

void CompletePanel::CompleteRewardTrigger(bool isVictory) {
    if (!isVictory) {
        // The speed-up retry: the same race again, with the boost, in the same mode.
        GameManager::SetLevelStatus(0);
        GameManager::SetTryAgainBoost(1);
        RaceModes::DragMapActivation = true;
        outcome::ReloadCurrentScene();
        return;
    }
    // A race's reward is multiplied once, however many ads come back for it.
    if (rewardClaimed_) {
        Log::Warning("OUTCOME",
                     "the reward of this race was already multiplied; nothing more paid");
        return;
    }
    // Set before paying, because SetCoin overwrites the base it is computed from: a reward of 100
    // leaves levelMoney at 200 after tripling, and a second run would pay 400 more.
    rewardClaimed_ = true;
    // 1. The extra coins; SetCoin clamps them and keeps them in levelMoney.
    const int money = CashPanel::levelMoney;
    if (barLevel_) {
        const int index = dynamicrewarded ? dynamicrewarded->multiplierIndex : 2;
        // The base was credited at the finish, so only the remaining multiples are paid: with 100
        // and an index of 4 this adds 300, for 400 in all. The sum matches MultipliedReward, which
        // wrote the label.
        CashPanel::SetCoin(money * (index - 1));
    } else {
        CashPanel::SetCoin(2 * money);
    }
    // 2. to 4.
    Orvex::Transaction("coin", Level(), CoinsSinceRaceStart(), GameManager::TotalCoin(),
                       barLevel_ ? "levelend_dynamicrewarded" : "levelend_rewarded");
    // Runs after SetCoin so that the counter's target already includes the extra.
    FlyCoins(30, 1.0f);
    LockVictoryButtons();
    StartCoroutine(RewardReloadAfter(1.3f));
}

engine::Routine CompletePanel::ReloadAfter(float seconds, bool interstitial) {
    co_await engine::WaitForSeconds{seconds};
    if (interstitial) outcome::AskInterstitial();
    outcome::ReloadCurrentScene();
}

// The mode flags change only after the wait, just before the reload, so the panel stays in the
// finished race's mode while the coins fly.
engine::Routine CompletePanel::RewardReloadAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    RaceModes::DragMapActivation = true;
    UpdateModeFlags();
    outcome::ReloadCurrentScene();
}

// ---- choices after a loss ------------------------------------------------------

void CompletePanel::LevelPassFailHandleEvent(int isAds) {
    if (isAds != 0 && isAds != 1) {
        Log::Error("OUTCOME", "LevelPassFailHandleEvent takes 0 or 1, not {}", isAds);
        return;
    }
    // The ad choice keeps the mode flags, so the boosted retry repeats the same race. Declining
    // goes through UpdateModeFlags first, which leaves a lost drag race or bonus level instead of
    // repeating it.
    if (isAds == 1) {
        outcome::AskRewarded(Ads::SPEED_UP_AGAIN);
        Orvex::Event("user_tryAgain_ads_speed_up", Level());
        return;
    }
    UpdateModeFlags();
    outcome::AskInterstitial();
    GameManager::SetLevelStatus(0);
    Orvex::Event("user_tryAgain_noThanks", Level());
    outcome::ReloadCurrentScene();
}

void CompletePanel::Skiplevel() {
    outcome::AskRewarded(Ads::SKIP_LEVEL);
    Orvex::Event("rw_level_skip_tapped", Level());
}

void CompletePanel::SkipLevelRewardTrigger() {
    // A skip advances the counter of the mode being played, with drag checked before bonus. In a
    // side mode the main level number stays as it is, and clearing the flag takes the reload out
    // of that mode.
    if (RaceModes::DragActivation) {
        GameManager::SetDragLevel(GameManager::DragLevel() + 1);
        RaceModes::DragActivation = false;
        dragPlayed = false;
    } else if (RaceModes::BonusActivation) {
        GameManager::SetBonusLevel(GameManager::BonusLevel() + 1);
        RaceModes::BonusActivation = false;
        bonusPlayed = false;
    } else {
        GameManager::SetLevel(GameManager::Level() + 1);
    }
    // Starts the count again, so fails on the skipped race don't count towards the next skip
    // offer.
    GameManager::SetFailCount(0);
    outcome::ReloadCurrentScene();
    Orvex::Event("rw_level_skip_completed", Level());
}

void CompletePanel::SpritMode() {
    // Drops both side modes whatever the remote settings say, unlike UpdateModeFlags, and advances
    // no level counter.
    RaceModes::DragActivation = false;
    RaceModes::BonusActivation = false;
    dragPlayed = false;
    bonusPlayed = false;
    outcome::ReloadCurrentScene();
}

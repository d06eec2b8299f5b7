/*
 * Decides what follows a won race, then runs the offer through to its claim or refusal.
 * DelayRoutine consults the static rules, which work on plain values, and passes a car to
 * NewCarPanelOpener, an event's end to EventFinish, or goes on to the victory screen. A claim
 * enters at NewCarClaimHandleEvent and is granted in NewCarClaimRewardTrigger, either directly or
 * from the rewarded ad's callback. Three flags link the steps: offering_ guards the grant,
 * isOtherPanelOnComplete holds the victory screen back until a closing handler runs, and
 * victoryOpened_ stops it from opening twice.
 */
#include "garage/new_car_panel.h"

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/math/random.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/car_model_view.h"
#include "outcome/cash_panel.h"
#include "outcome/complete_panel.h"
#include "outcome/outcome_calls.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/localization/localized_text.h"
#include "publisher/orvex.h"
#include "publisher/params.h"
#include "race/car_context.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "race/race_screens.h"
#include "race/vehicle.h"
#include "services/ad_manager.h"

NewCarPanel* NewCarPanel::instance = nullptr;

namespace {

using Ads = AdManager::RewardedAdsType;

// Ordered by boss: entry k - 1 belongs to the k-th boss, so the 9th gives car 14 and the 10th car
// 18. Cars 15 and 17 are left out because the drag race hands them out.
constexpr int kEpicCars[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20};
constexpr int kFirstEventCar = 11;  // the event's run r ends with car 11 + r + 1
constexpr float kOfferAfterSeconds = 0.5f;
constexpr float kOfferHoldSeconds = 1.75f;
// The no-thanks group stays hidden this long after an offer opens.
constexpr float kNoThanksAfterSeconds = 1.25f;

using engine::Show;

void Pop() {
    RaceScreens::Haptic().Vibrate(50);
}

// A car drawn uniformly from those in [first, last] not owned; 0 when all are.
int DrawUnowned(int first, int last, const std::function<bool(int)>& owned,
                const std::function<int(int)>& draw) {
    // With 6 to 14 as the range and only 7 and 9 not owned, the list is {7, 9}; a draw of 1 out of
    // 2 then gives car 9.
    std::vector<int> free;
    for (int car = first; car <= last; ++car)
        if (!owned(car)) free.push_back(car);
    // Must come before the draw, since draw(0) has no valid result to index with.
    if (free.empty()) return 0;
    return free[static_cast<size_t>(draw(static_cast<int>(free.size())))];
}

std::string CarParam(int car) {
    return "car" + std::to_string(car);
}

}  // namespace

// ---- rules -----------------------------------------------------------------------

bool NewCarPanel::VictoryAtOnce(int level, int bossLevelDensity) {
    // Without a positive density there are no boss levels, and the modulo below would divide by
    // zero.
    if (bossLevelDensity <= 0) return true;
    // With a density of 5, level 7 gives 1 and opens at once, while level 6 gives 0 and level 9
    // gives 3, so both go on to the claim check. Level 4 also gives 3; BossClaim then rules out
    // the rare car because 4 is not above 5.
    const int r = (level - 1) % bossLevelDensity;
    return r != 0 && r != 3;
}

// The rules are tried in order and the first that applies returns. Ownership and the random draw
// come in as functions, so nothing here reads or changes the saved game. With d = 5 and only the
// rare and epic switches on, level 9 (r = 3) draws from cars 0 to 5, level 11 (r = 0, k = 2) gives
// car 7, and level 8 gives 0.
int NewCarPanel::BossClaim(const ClaimQuery& q, const std::function<bool(int)>& owned,
                           const std::function<int(int)>& draw) {
    if (q.dragMode) return 0;
    const int L = q.level, d = q.bossLevelDensity;
    // Guards the modulo and the division by d below.
    if (d <= 0) return 0;
    const int r = (L - 1) % d;
    // 1. The balance variants offer their own car two levels before a boss.
    if (q.gasBreakSystemBalance || (q.wheelTransformSystem && r == 3 && L > d))
        return owned(20) ? 0 : 20;
    // 2. Two levels before a boss (never before the first), a rare car.
    if (q.rareCarClaimerBool && r == 3 && L > d) return DrawUnowned(0, 5, owned, draw);
    // 3. Otherwise only a boss level offers a car.
    if (!q.epicCarClaimerBool || r != 0) return 0;
    // 4. The k-th boss, the k-th epic car.
    const int k = (L - 1) / d;
    // Keeps k - 1 inside the twelve entries of kEpicCars. A k of 0 or above 12 skips the table and
    // goes to the draw in rule 5.
    if (k >= 1 && k <= 12 && !owned(kEpicCars[k - 1])) {
        // This variant replaces the table's car with car 19. Once 19 is owned the answer is 0;
        // rule 5 is not tried.
        if (q.wheelTransformSystem) return owned(19) ? 0 : 19;
        return kEpicCars[k - 1];
    }
    // 5. That one owned: any epic car of the first nine not owned.
    return DrawUnowned(6, 14, owned, draw);
}

// With e = 4, 8 or 12 the run ends in a car, and from 16 on each multiple of 4 ends in coins.
// Values between, such as 5 or 17, give the ordinary victory screen.
NewCarPanel::EventStep NewCarPanel::EventStepFor(int e) {
    if (e <= 15 && e % 4 == 0) return EventStep::Car;
    if (e < 16 || e % 4 != 0) return EventStep::Victory;
    return EventStep::Coins;
}

// Fills the query from the live game state and remote switches. Each call draws afresh, so where a
// rule picks at random two calls can name different cars; keep one result if the same car is
// needed twice.
int NewCarPanel::CompleteBossClaimSorgusu() const {
    const RemoteConfigManager& rc = outcome::Remote();
    ClaimQuery q;
    q.level = GameManager::Level();
    q.bossLevelDensity = rc.bossLevelDensity;
    q.dragMode = RaceModes::DragActivation;
    q.gasBreakSystemBalance = rc.gasBreakSystemBalance;
    q.wheelTransformSystem = rc.wheelTransformSystem;
    q.rareCarClaimerBool = rc.rareCarClaimerBool;
    q.epicCarClaimerBool = rc.epicCarClaimerBool;
    return BossClaim(
        q, [](int car) { return GameManager::IsCarOwned(car); },
        [](int n) { return engine::Random::Range(0, n); });
}

// ---- lifecycle -------------------------------------------------------------------

void NewCarPanel::Awake() {
    instance = this;
    // The callback looks the panel up when the reward arrives, not when it is registered, because
    // the ad can end after the panel has been destroyed.
    AdManager::SetRewardOperation(Ads::GET_CAR, [] {
        if (instance) instance->NewCarClaimRewardTrigger();
    });
}

void NewCarPanel::OnDestroy() {
    // A newer panel may have taken over instance and the GET_CAR reward in its Awake; the older
    // one must then leave both alone.
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::GET_CAR);
}

void NewCarPanel::Start() {
    adsActive = outcome::Remote().adsActive;
}

// ---- the post-race sequence ------------------------------------------------------

void NewCarPanel::Delay(bool) {
    StartCoroutine(DelayRoutine());
}

// The branches are tried in order, and each one that applies ends the routine. The drag race and
// the event come before the level rules because they choose their prize by their own level
// counters.
engine::Routine NewCarPanel::DelayRoutine() {
    const RemoteConfigManager& rc = outcome::Remote();
    const bool drag = RaceModes::DragActivation;
    const int dragLevel = GameManager::DragLevel();
    // 1-2. Drag levels 5 and 10 won: their fixed cars.
    if (drag && ((dragLevel == 6 && rc.dragModeFiveNewRwcar) || dragLevel == 11)) {
        co_await engine::WaitForSeconds{kOfferAfterSeconds};
        // Set before the panel opens, so that closing it leads to the victory screen through
        // OpenWaitingVictory.
        isOtherPanelOnComplete = true;
        NewCarPanelOpener(dragLevel == 6 ? 15 : 17);
        co_return;
    }
    // 3. The event: the end of a run pays its prize here.
    if (InEventScene()) {
        EventFinish();
        co_return;
    }
    // 4. No offer can follow this level.
    if (VictoryAtOnce(GameManager::Level(), rc.bossLevelDensity)) {
        // The flag is set only if there is a CompletePanel to open, so without one a later call
        // can still open the victory screen.
        CompletePanel* complete = CompletePanel::instance;
        if (complete && !victoryOpened_) {
            victoryOpened_ = true;
            complete->CompleteWith(true, 0.5f);
        }
        co_return;
    }
    // 5. A car is due.
    if (CompleteBossClaimSorgusu() != 0 && GameManager::LevelStatus() == 1) {
        co_await engine::WaitForSeconds{kOfferAfterSeconds};
        isOtherPanelOnComplete = true;
        NewCarPanelOpener(CompleteBossClaimSorgusu());
        co_return;
    }
    // 6. None after all: the victory screen, a little later.
    co_await engine::WaitForSeconds{kOfferHoldSeconds};
    // A panel opened during the wait now holds the victory screen back, and its closing handler
    // will open it.
    if (isOtherPanelOnComplete) co_return;
    // With interstitialAdAfterReward on, no interstitial is asked for at this point.
    if (!rc.interstitialAdAfterReward) outcome::AskInterstitial();
    OpenVictory();
}

// Pays a prize or shows the victory screen, depending on how far the event has come. The in-event
// flag is written as 0 when a prize ends the run and as 1 when the run goes on.
void NewCarPanel::EventFinish() {
    const int e = GameManager::EventLevel() - 1;
    switch (EventStepFor(e)) {
        case EventStep::Car:
            GameManager::SetInEvent(0);
            isOtherPanelOnComplete = true;
            // An event level of 9 gives e = 8 and index 2, which the opener turns into car 2 + 11
            // = 13.
            NewCarPanelOpener(e / 4);
            break;
        case EventStep::Victory: {
            GameManager::SetInEvent(1);
            CompletePanel* complete = CompletePanel::instance;
            // The in-event flag is already written by now, so it holds even when there is no
            // screen to open.
            if (!complete || victoryOpened_) break;
            if (complete->levelMoneyText)
                complete->levelMoneyText->text = std::to_string(CashPanel::levelMoney);
            // Shows three times the level's money; the amount itself is not changed here.
            if (complete->multiplierTextVictory)
                complete->multiplierTextVictory->text = std::to_string(3 * CashPanel::levelMoney);
            victoryOpened_ = true;
            complete->CompleteWith(true, 0.5f);
            break;
        }
        case EventStep::Coins:
            GameManager::SetInEvent(0);
            isOtherPanelOnComplete = true;
            // The prize the event's start screen shows for this run.
            RewardMoneyPanelOpener(outcome::Remote().eventCoinReward);
            break;
    }
}

void NewCarPanel::OpenVictory() {
    if (victoryOpened_) return;
    // Set before anything else runs, so a second call returns at the guard above.
    victoryOpened_ = true;
    if (Player::instance && Player::instance->vehicle && Player::instance->vehicle->nameCanvas)
        Player::instance->vehicle->nameCanvas->SetActive(false);
    if (CompletePanel::instance) CompletePanel::instance->CompleteWith(true, 0.5f);
    Pop();
}

// Shared by the closing handlers. It does nothing unless the victory screen was waiting, so
// closing a panel opened outside the post-race sequence does not bring that screen up.
void NewCarPanel::OpenWaitingVictory() {
    if (!isOtherPanelOnComplete) return;
    isOtherPanelOnComplete = false;
    OpenVictory();
}

// ---- opening ---------------------------------------------------------------------

void NewCarPanel::Pulse(engine::Text* label) {
    if (!label) return;
    // Starts from normal size, so a label left enlarged does not keep that scale. The even number
    // of yoyo legs brings it back to where it began.
    label->transform()->SetLocalScale({1, 1, 1});
    engine::tweens::Scale(label->transform(), engine::Vector3{1.25f, 1.25f, 1.0f}, 0.5f)
        ->SetLoops(16, engine::LoopType::Yoyo);
}

// In the event scene `index` is an offset from car 11 and the car is granted here; elsewhere it is
// the car itself and is only offered. The drag race may replace it with its fixed car.
void NewCarPanel::NewCarPanelOpener(int index) {
    // 1.
    Pop();
    // Mode 1 also shows the no-thanks group, so it is hidden again on the next line until its
    // delay has passed.
    Activator(true, 1);
    Show(noThanks, false);
    moneyReward = false;
    // 2. The event grants its car the moment the panel opens.
    if (InEventScene()) {
        // Index 1 gives car 12. This branch returns before offering_ is set, so no claim is left
        // open and an ad reward cannot grant the car again.
        const int car = index + kFirstEventCar;
        if (carSpriteHolder) carSpriteHolder->sprite = "BossSprites/Boss" + std::to_string(car);
        ShowCarModel(carSpriteHolder, car);
        newCarIndex = car;
        Show(t_newCar, false);
        GameManager::SetSelectedCarIndex(car);
        GameManager::SetCarOwned(car);
        if (t_newCarCon) {
            t_newCarCon->text = LocalizationManager::Line(64);
            Pulse(t_newCarCon);
        }
        // The car is the player's already: the panel only closes.
        Show(b_gain, false);
        Show(b_CloserAfterClaim, true);
        Orvex::Event("user_event_claimed_car", GameManager::EventLevel(),
                     Params().Set("claimedCarIndex", CarParam(car)));
        return;
    }
    // 3. The drag race's fixed cars.
    offering_ = true;
    int car = index;
    // Cleared on each offer, so a free claim does not carry over to the next one.
    freeClaim_ = false;
    if (RaceModes::DragActivation) {
        // The level is checked again here although DelayRoutine already passes 15 or 17, because
        // this is where car 17 becomes a free claim.
        const int dragLevel = GameManager::DragLevel();
        if (dragLevel == 6 && outcome::Remote().dragModeFiveNewRwcar) car = 15;
        if (dragLevel == 11) {
            car = 17;
            freeClaim_ = true;
        }
    }
    if (carSpriteHolder) carSpriteHolder->sprite = "BossSprites/Boss" + std::to_string(car);
    ShowCarModel(carSpriteHolder, car);
    newCarIndex = car;
    // 4. Paid with coins, or free: the button says so.
    if (b_gain) b_gain->interactable = true;
    if (!adsActive || freeClaim_) {
        if (b_gain) b_gain->transform()->SetLocalScale({1.8f, 1.8f, 1.8f});
        if (b_gainIcon) b_gainIcon->sprite = "Other/Cash";
        if (b_gainText) {
            if (auto* localized = b_gainText->GetComponent<LocalizedText>())
                localized->SetEnabled(false);
            b_gainText->text = "CLA\u0130M";
        }
        // A free claim has no price to show. The icon is hidden and the label stretched over its
        // whole parent: anchors at opposite corners with zero offsets.
        if (freeClaim_) {
            Show(b_gainIcon, false);
            if (b_gainText) {
                auto* rt = b_gainText->GetComponent<engine::RectTransform>();
                if (rt) {
                    rt->SetAnchorMin({0, 0});
                    rt->SetAnchorMax({1, 1});
                    rt->SetOffsetMin({0, 0});
                    rt->SetOffsetMax({0, 0});
                }
            }
        }
    }
    // 5.
    StartCoroutine(ShowNoThanksAfter(kNoThanksAfterSeconds));
}

engine::Routine NewCarPanel::ShowNoThanksAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // A claim or refusal during the wait clears offering_, and the group then stays hidden.
    if (offering_) Show(noThanks, true);
}

// Pays the coins as the panel opens, so closing it without pressing anything loses nothing. The
// claim button serves only as a label for the amount.
void NewCarPanel::RewardMoneyPanelOpener(int coin) {
    moneyReward = true;
    Pop();
    Activator(true, 1);
    if (b_gainIcon) b_gainIcon->sprite = "CashSprite";
    if (b_gainText) {
        if (auto* localized = b_gainText->GetComponent<LocalizedText>())
            localized->SetEnabled(false);
        b_gainText->text = std::to_string(coin);
    }
    if (b_gain) b_gain->interactable = false;  // the coins are paid already
    if (carSpriteHolder) carSpriteHolder->sprite = "CashSprite";
    ShowCarModel(carSpriteHolder, CarModelView::kNoCar);
    Show(noThanks, false);
    Show(b_CloserAfterClaim, true);
    if (t_newCar) {
        // Mode 1 has just hidden the title, so it is shown again here.
        t_newCar->gameObject()->SetActive(true);
        t_newCar->text = LocalizationManager::Line(64);
        Pulse(t_newCar);
    }
    const int total = GameManager::TotalCoin() + coin;
    GameManager::SetTotalCoin(total);
    Orvex::Event("user_event_claimMoney", GameManager::EventLevel());
    Orvex::Transaction("coin", GameManager::Level(), coin, total, "event_reward");
}

// ---- claiming --------------------------------------------------------------------

void NewCarPanel::NewCarClaimHandleEvent() {
    if (adsActive && !freeClaim_) {
        outcome::AskRewarded(Ads::GET_CAR);
        return;
    }
    if (freeClaim_) {
        NewCarClaimRewardTrigger();
        return;
    }
    // With fewer than 800 coins the press does nothing and the offer stays open. With 1000, 200
    // remain and the car is granted below.
    if (GameManager::TotalCoin() < kClaimCost) return;
    const int total = GameManager::TotalCoin() - kClaimCost;
    GameManager::SetTotalCoin(total);
    Orvex::Transaction("coin", GameManager::Level(), -kClaimCost, total, "newCarClaim");
    if (CashPanel::instance) CashPanel::instance->CashTextAnimate(0.25f);
    NewCarClaimRewardTrigger();
}

void NewCarPanel::NewCarClaimRewardTrigger() {
    // Only a car on offer can be claimed: a late ad reward after the panel closed grants nothing.
    if (!offering_ || !b_gain) return;
    // Cleared first, so a second reward returns at the check above and a pending ShowNoThanksAfter
    // shows nothing.
    offering_ = false;
    GameManager::SetSelectedCarIndex(newCarIndex);
    GameManager::SetCarOwned(newCarIndex);
    if (t_newCarCon) {
        t_newCarCon->text = LocalizationManager::Line(0);
        Pulse(t_newCarCon);
    }
    Show(t_newCar, false);
    Show(b_gain, false);
    Show(noThanks, false);
    Show(b_CloserAfterClaim, true);
    b_gain->interactable = false;
    // Only car 15's offer uses the drag event name; the free car 17 is logged as an ordinary
    // claim.
    if (RaceModes::DragActivation && GameManager::DragLevel() == 6 &&
        outcome::Remote().dragModeFiveNewRwcar)
        Orvex::Event("rw_dragmode_claim_car", GameManager::DragLevel(),
                     Params().Set("claimedDragCarIndex", CarParam(newCarIndex)));
    else
        Orvex::Event("user_claimed_car", GameManager::Level(),
                     Params().Set("claimedCarIndex", CarParam(newCarIndex)));
}

// ---- closing ---------------------------------------------------------------------

void NewCarPanel::NewCarPanelNoThanks() {
    // Withdraws the offer before the panel closes, so an ad reward that arrives later finds
    // nothing to grant.
    offering_ = false;
    Activator(false, 0);
    OpenWaitingVictory();
    Orvex::Event("user_declined_car", GameManager::Level());
}

void NewCarPanel::NewCarPanelCloser() {
    Activator(false, 0);
    OpenWaitingVictory();
}

void NewCarPanel::EventNewCarPanelCloser() {
    // Mode 1 hides the panel but leaves the backdrop on, unlike the other two closing handlers.
    Activator(false, 1);
    // The coins were paid when the panel opened; the coin label catches up only now.
    if (moneyReward && CashPanel::instance) CashPanel::instance->CashTextAnimate(0.25f);
    moneyReward = false;
    OpenWaitingVictory();
}

// In mode 1 the title and the close button take the opposite of `status`, and the backdrop is
// shown either way. Callers that need another mix change single elements afterwards.
void NewCarPanel::Activator(bool status, int mode) {
    if (mode == 1) {
        Show(t_newCarCon, status);
        Show(b_gain, status);
        Show(noThanks, status);
        Show(carSpriteHolder, status);
        for (engine::GameObject* d : decorations) Show(d, status);
        Show(backdrop, true);
        Show(t_newCar, !status);
        Show(b_CloserAfterClaim, !status);
        Show(panel, status);
        return;
    }
    Show(panel, status);
    Show(backdrop, status);
    Show(t_newCar, status);
    Show(t_newCarCon, status);
    Show(b_gain, status);
    Show(noThanks, status);
    Show(carSpriteHolder, status);
    Show(b_CloserAfterClaim, status);
    for (engine::GameObject* d : decorations) Show(d, status);
}

// The timed event's screens: the button and popup of the race scene, and the
// event scene's start screen, race controller and stage label.
#include "modes/event/event_screens.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "content/content_indexing.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "engine/store/profile_store.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "outcome/cash_panel.h"
#include "presentation/localization/localization_manager.h"
#include "publisher/orvex.h"
#include "race/camera_controller.h"
#include "race/car_builder.h"
#include "race/car_context.h"
#include "race/player.h"
#include "race/progress_panel.h"
#include "race/race_screens.h"
#include "race/start_countdown.h"
#include "race/vehicle.h"
#include "services/ad_manager.h"

using engine::GameObject;
using engine::Log;
using Ads = AdManager::RewardedAdsType;
namespace rules = event_rules;

// Each pointer is set in its object's Awake and cleared in OnDestroy, so it is null while that
// screen does not exist and has to be tested before use.
EventPanel* EventPanel::instance = nullptr;
EventUpperPanel* EventUpperPanel::instance = nullptr;
EventScenePanel* EventScenePanel::instance = nullptr;
EventLevelManager* EventLevelManager::instance = nullptr;

namespace {

using engine::Show;

// The countdowns' words, unshaped: the whole text is shaped once it is composed.
rules::Words Words() {
    return [](int line) { return LocalizationManager::Unshaped(line); };
}

long long SecondsUntil(rules::TimePoint then) {
    // The cast drops the fraction, so 59.9 s left counts as 59; a moment already past gives zero
    // or a negative number.
    return std::chrono::duration_cast<std::chrono::seconds>(then - engine::Device::Now()).count();
}

}  // namespace

// ---- EventPanel: the race scene's entry ------------------------------------------------

void EventPanel::Awake() {
    instance = this;
}

void EventPanel::OnDestroy() {
    // Only the current holder clears the pointer: if a newer panel has already taken it, the late
    // destruction of the old one must not null it.
    if (instance == this) instance = nullptr;
}

void EventPanel::Start() {
    // 1. The remote values and the dates.
    const RemoteConfigManager& remote = CarRemote();
    santaEventActive = remote.santaEventActive;
    eventJoinCost = remote.eventJoinCost;
    eventJoin_free_money_rw = remote.eventJoin_free_money_rw;
    announceDate = rules::ParseDate(remote.santaEventAnnounceDate, "santaEventAnnounceDate");
    startDate = rules::ParseDate(remote.santaEventStartDate, "santaEventStartDate");
    endDate = rules::ParseDate(remote.santaEventEndDate, "santaEventEndDate");
    // One date that fails to parse is enough to withdraw the offer. This also guards the
    // dereferences below, which are reached only when all three dates exist.
    const bool dated = announceDate && startDate && endDate;
    const bool offered = santaEventActive && dated && GameManager::Level() > 1;
    // 2. The popup opens by itself once per application start while the event is live.
    if (offered && GameManager::SessionStart() == 0 &&
        rules::PhaseAt(engine::Device::Now(), *announceDate, *startDate, *endDate) ==
            rules::Phase::Live) {
        Activator(true);
        // Marked only when the popup really opened, so a scene load before the event goes live
        // does not use up the automatic opening.
        GameManager::SetSessionStart(1);
    }
    // 3. The countdown, now and every second.
    if (!offered) {
        Show(eventButton, false);
        return;
    }
    // The coroutine waits a second before its first update, so this direct call gives the button
    // its proper state from the first frame.
    CountDownForEvent();
    StartCoroutine(EverySecond());
}

engine::Routine EventPanel::EverySecond() {
    for (;;) {
        // Real time, because the dates counted down to are wall-clock times.
        co_await engine::WaitForSecondsRealtime{1.0f};
        CountDownForEvent();
    }
}

// The phase is worked out afresh on each call, so the button goes from hidden to announced to live
// and away again while the scene stays open.
void EventPanel::CountDownForEvent() {
    if (!announceDate || !startDate || !endDate) return;
    switch (rules::PhaseAt(engine::Device::Now(), *announceDate, *startDate, *endDate)) {
        case rules::Phase::Hidden:
        case rules::Phase::Over:
            Show(eventButton, false);
            return;
        case rules::Phase::Announced: {
            Show(eventButton, true);
            if (button) button->interactable = false;
            if (countdownText) {
                Show(countdownText->gameObject(), true);
                // Between 2 s and 1 s before the start the truncated count is 1 and no text comes
                // back; the old one stays until a later tick finds the event live.
                if (auto text = rules::StartCountdownText(SecondsUntil(*startDate), Words()))
                    countdownText->text = LocalizationManager::Displayed(*text);
            }
            Show(countdownCaption, true);
            Show(liveBadge, false);
            return;
        }
        case rules::Phase::Live:
            Show(eventButton, true);
            if (button) button->interactable = true;
            if (countdownText) Show(countdownText->gameObject(), false);
            Show(countdownCaption, false);
            Show(liveBadge, true);
            return;
    }
}

void EventPanel::Activator(bool status) {
    Show(popup, status);
}

void EventPanel::PopupCloser() {
    Activator(false);
}

void EventPanel::EventButtonTapped() {
    Activator(true);
}

void EventPanel::EventSceneLoader() {
    // The event scene has to follow the race scene directly in the build order; ExitButtonHandle
    // relies on the same neighbourhood when it subtracts 1.
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex + 1);
    Orvex::Event("user_eventSceneJoin", GameManager::Level());
}

// ---- EventUpperPanel -------------------------------------------------------------------

void EventUpperPanel::Awake() {
    instance = this;
}

void EventUpperPanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- EventScenePanel: the event scene's start screen ------------------------------------

void EventScenePanel::Awake() {
    instance = this;
    // The callback goes through the static pointer instead of capturing this, so a reward that
    // arrives after the screen is destroyed does nothing.
    AdManager::SetRewardOperation(Ads::EVENT_JOIN, [] {
        if (instance) instance->GameStarter();
    });
}

void EventScenePanel::OnDestroy() {
    // An instance that has been replaced leaves early, otherwise it would clear the reward
    // operation its successor registered in Awake.
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::EVENT_JOIN);
}

void EventScenePanel::Start() {
    SetValues();
}

void EventScenePanel::SetValues() {
    // 1. The remote values, and the end countdown every second from 1 s on.
    const RemoteConfigManager& remote = CarRemote();
    // Clamped once here because the join rules expect 0 to 2; a remote value of 5 becomes 2, the
    // ad.
    eventJoin_free_money_rw = rules::ClampJoinMode(remote.eventJoin_free_money_rw);
    eventJoinCost = remote.eventJoinCost;
    eventCoinReward = remote.eventCoinReward;
    endDate = rules::ParseDate(remote.santaEventEndDate, "santaEventEndDate");
    // Started even if the end date did not parse: each tick then returns without touching the
    // text.
    StartCoroutine(EverySecond());

    // 2. The prize of this run.
    const int eventLevel = GameManager::EventLevel();
    // Runs 0, 1 and 2 show Boss12, Boss13 and Boss14. Event level 13 gives (13 - 1) / 4 = 3, and
    // from there on the prize is cash with its amount shown.
    const int run = rules::RunOf(eventLevel);
    if (prizePicture)
        prizePicture->sprite =
            run < 3 ? "BossSprites/Boss" + std::to_string(12 + run) : std::string("CashSprite");
    if (prizeAmountText) {
        Show(prizeAmountText->gameObject(), run >= 3);
        prizeAmountText->text = std::to_string(eventCoinReward);
    }
    // 3. The stage markers and label.
    StageDisplay(rules::StageOf(eventLevel));
    // 4. A level left unfinished counts as not started.
    if (GameManager::LevelStatus() != 1) GameManager::SetLevelStatus(0);
    // 5. The start button.
    ApplyStartLook();
}

void EventScenePanel::StageDisplay(int stage) {
    // The label belongs to another panel; without that panel only the label is skipped and the
    // markers below are still set.
    if (EventUpperPanel::instance && EventUpperPanel::instance->t_Level)
        EventUpperPanel::instance->t_Level->text =
            LocalizationManager::Line(rules::StageLabelLine(stage));
    for (int i = 0; i < 4; ++i) {
        StageItem& item = items[i];
        // Markers count from 1 like the stages, items from 0. At stage 3, markers 1 and 2 are
        // ticked, 3 pulses at full opacity and 4 is faded to half.
        const int marker = i + 1;
        item.animated = marker == stage;
        // The stage to play pulses.
        if (item.animated && item.root)
            engine::tweens::Scale(item.root->transform(), 1.12f, 0.6f)
                ->SetLoops(-1, engine::LoopType::Yoyo);
        Show(item.tick, marker < stage);
        const bool dimmed = marker > stage;
        const float alpha = dimmed ? 0.5f : 1.0f;
        if (item.picture) item.picture->color.a = alpha;
        if (item.text) item.text->color.a = alpha;
    }
}

// One snapshot serves both the button's look and its action. The mode and cost come from members
// that SetValues fills, so it has to run before this.
rules::JoinState EventScenePanel::JoinStateNow() const {
    rules::JoinState s;
    s.inEvent = GameManager::InEvent();
    s.eventLevel = GameManager::EventLevel();
    s.ticketWaiting = GameManager::EventTicketPurchased() == 1;
    s.everEntered = engine::Store::GetInt(kEverEnteredKey, 0) == 1;
    s.joinMode = eventJoin_free_money_rw;
    s.coins = GameManager::TotalCoin();
    s.cost = eventJoinCost;
    return s;
}

void EventScenePanel::ApplyStartLook() {
    const rules::StartLook look = rules::LookFor(JoinStateNow());
    // The picture's numeric value is the index, so the sprite table must keep the order of
    // StartPicture: Flag, Cash, Ads.
    if (startButtonPicture)
        startButtonPicture->sprite = kStartSprites[static_cast<int>(look.picture)];
    if (startButton) startButton->transform()->SetLocalScale({look.scale, look.scale, 1.0f});
    if (costText) {
        Show(costText->gameObject(), look.costShown);
        costText->text = std::to_string(eventJoinCost);
    }
}

void EventScenePanel::HandleEventGameStart() {
    // State and decision are taken before anything is written, so spending the ticket or the coins
    // below cannot change the branch being carried out.
    const rules::JoinState state = JoinStateNow();
    const rules::JoinDecision d = rules::Decide(state);
    switch (d.action) {
        case rules::JoinAction::Ticket:
            GameStarter();
            GameManager::SetInEvent(1);
            GameManager::SetEventTicketPurchased(0);
            break;
        // The run has been joined already, so nothing is spent and the flag stays at 1.
        case rules::JoinAction::Race:
            GameStarter();
            break;
        // This branch only asks for the ad. The race starts later, when the EVENT_JOIN operation
        // registered in Awake calls GameStarter.
        case rules::JoinAction::Ad:
            if (AdManager::Instance)
                AdManager::Instance->ShowRewarded(Ads::EVENT_JOIN);
            else
                Log::Warning("EVENT",
                             "the event's join ad was asked for, but there is no ad facade");
            break;
        case rules::JoinAction::Coins: {
            // Decide picks Coins only when the coins cover the cost, so this cannot go negative:
            // 100 coins at a cost of 100 leave 0.
            const int left = state.coins - state.cost;
            GameManager::SetTotalCoin(left);
            // The amount is logged as a negative number because it is spent, next to the balance
            // that remains.
            Orvex::Transaction("coin", GameManager::Level(), -state.cost, left, "event_join");
            if (CashPanel::instance) CashPanel::instance->CashTextAnimate(0.25f);
            GameStarter();
            GameManager::SetInEvent(1);
            break;
        }
        case rules::JoinAction::Free:
            GameStarter();
            GameManager::SetInEvent(1);
            break;
        case rules::JoinAction::Nothing:
            break;
    }
    // Once this is stored, later joins at event level 1 are decided as an ad whatever the join
    // mode, unless a ticket is waiting.
    if (d.marksEverEntered) engine::Store::SetInt(kEverEnteredKey, 1);
    if (d.event) Orvex::Event(d.event, GameManager::EventLevel());
    if (startButton) startButton->interactable = false;
}

// Takes the scene from start screen to race for every way of joining. It charges nothing itself:
// coins and tickets are settled by HandleEventGameStart, and the ad's reward callback comes
// straight here.
void EventScenePanel::GameStarter() {
    // 1-2. The countdown, the gear knob and its gauge, the start check.
    if (StartCountdown::instance) StartCountdown::instance->CountdownStarter();
    RaceScreens::Activate(RacePanelKind::Gearbox, true);
    RaceScreens::Activate(RacePanelKind::RevCounter, true);
    if (Player::instance) Player::instance->PlayerStartCheck();
    // 3. The start screen goes.
    if (background) {
        // A transparent image can still catch touches, so raycasts are switched off as well to let
        // taps through to what lies beneath.
        background->color.a = 0.0f;
        background->raycastTarget = false;
    }
    // The child list is copied first, so the loop walks a fixed set whatever the deactivation
    // triggers. The start screen object itself stays active.
    if (startScreen)
        for (engine::Transform* child :
             std::vector<engine::Transform*>(startScreen->transform()->children()))
            child->gameObject()->SetActive(false);
    // 4. The race view.
    if (CameraController::instance) CameraController::instance->SetCameraOffset(1, true, 0.3f);
    if (ProgressPanel::instance) ProgressPanel::instance->Activater(true);
    RaceScreens::Activate(RacePanelKind::Nitro, true);
    // 5. The race goes after the countdown.
    LevelManager::gameState = GameState::BeforeStart;
    // The state has to be BeforeStart by now, since NormalAfter moves on only from that state once
    // its four seconds are over.
    StartCoroutine(NormalAfter(4.0f));
}

engine::Routine EventScenePanel::NormalAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // If something else changed the state during the wait, that change stands and the race is not
    // forced to Normal.
    if (LevelManager::gameState == GameState::BeforeStart)
        LevelManager::gameState = GameState::Normal;
}

void EventScenePanel::ExitButtonHandle() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex - 1);
}

engine::Routine EventScenePanel::EverySecond() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime{1.0f};
        CountDownForEvent();
    }
}

void EventScenePanel::CountDownForEvent() {
    if (!endCountdownText || !endDate) return;
    // A negative count after the end is raised to 0, so the text rests on its zero line.
    endCountdownText->text = LocalizationManager::Displayed(
        rules::EndCountdownText(std::max(0LL, SecondsUntil(*endDate)), Words()));
}

// ---- EventLevelManager: the event race ---------------------------------------------------

void EventLevelManager::Awake() {
    // The base class sets itself up before this pointer is published.
    LevelManager::Awake();
    instance = this;
}

void EventLevelManager::OnDestroy() {
    LevelManager::OnDestroy();
    if (instance == this) instance = nullptr;
}

// Scales by the event level, not the normal one; EventEnemyTuning multiplies the rival's gear
// speed and engine torque by it.
float EventLevelManager::GetEnemyDataCoefficient() const {
    return CarRemote().EventEnemyPowerCoefficient(GameManager::EventLevel());
}

// Does not call the base Start, so the whole race is built here. The order matters: the road, the
// names and the rival all read the content loaded first.
void EventLevelManager::Start() {
    gameState = GameState::BeforeStart;
    // The event is never a chase, whatever level the race scene was on.
    LevelTwoOnTheRunOn = false;
    try {
        LoadContentAssets();
    } catch (const engine::ResourceError& e) {
        // Returning here leaves the scene without a race, but keeps the steps below from reading
        // content that did not load.
        Log::Error("EVENT", "no event race is built: {}", e.what());
        return;
    }
    // Points into levelObject rather than at a copy, so it is valid only as long as that object
    // is.
    nameData = &levelObject->textFile;
    nameDatas = content::SplitNameLines(nameData->text);
    BuildEventRoad();
    PlayerSpawner();
    SpawnEventRival();
}

void EventLevelManager::BuildEventRoad() {
    const int row = content::EventRow(GameManager::EventLevel());
    const auto& roads = levelObject->eventRoadPrefabs;
    // Only the upper bound is tested, so EventRow has to give a row of 0 or more. With no entry
    // the method ends before a holder, sky or finish line is made.
    if (row >= static_cast<int>(roads.size())) {
        Log::Error("EVENT", "LevelData.eventRoadPrefabs has no entry {}", row);
        return;
    }
    roadHolder = GameObject::Create("RoadHolder");
    roadPieceIndex = row;
    BuildLanes(roads[row], 2);
    // The event's own sky, fog and road texture.
    ApplySky(mapPool->eventSkyboxMaterial);
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = mapPool->eventFogColor;
    if (roadMaterial && !mapPool->eventRoadTexture.path.empty())
        roadMaterial->SetMainTexture(mapPool->eventRoadTexture.path);
    FinishLineSpawner(roadHolder);
}

void EventLevelManager::SpawnEventRival() {
    const int row = content::EventRow(GameManager::EventLevel());
    const auto& rivals = levelObject->eventEnemyPrefabs;
    if (row >= static_cast<int>(rivals.size())) {
        Log::Error("EVENT", "LevelData.eventEnemyPrefabs has no entry {}", row);
        return;
    }
    // Passing the list's size relies on Range leaving out its upper bound. An empty list has no
    // index to draw, hence the fixed name.
    rivalName = nameDatas.empty()
                    ? std::string("Rival")
                    : nameDatas[engine::Random::Range(0, static_cast<int>(nameDatas.size()))];
    GameObject* car = CarBuilder::Build(rivals[row], CarRole::Rival);
    // Leaving here keeps a null car out of enemyList, the enemy pointer and the progress bar.
    if (!car) return;
    car->transform()->SetPosition({-5.0f, 1.0f, 2.0f});
    car->name = rivalName;
    enemyList.push_back(car);
    enemy = car;
    // Comes after the build so that the event's values replace the tuning the car was built with.
    EventEnemyTuning(car);
    CreateProgressBar(car);
}

void EventLevelManager::EventEnemyTuning(GameObject* car) {
    Vehicle* v = car ? car->GetComponent<Vehicle>() : nullptr;
    if (!v || !enemyData) return;
    const int row = content::EventRow(GameManager::EventLevel());
    const content::EnemyAssetCreate& d = *enemyData;
    // The columns are separate lists sharing one row number. All four are checked before the first
    // write, so a short column cannot leave the rival half tuned.
    auto has = [row](const auto& column) { return row < static_cast<int>(column.size()); };
    if (!has(d.eventGearDelayTime) || !has(d.eventSpeedOfGear) || !has(d.eventEngineTorque) ||
        !has(d.eventNumberOfGear)) {
        Log::Error("EVENT", "EnemyData has no event row {}: the rival keeps its own tuning", row);
        return;
    }
    const float k = GetEnemyDataCoefficient();
    const float level = static_cast<float>(GameManager::Level());
    v->gearDelayTime = d.eventGearDelayTime[row];
    // The normal level adds a bonus after the scaling: level 40 adds 0.5, and the cap of 1.6 is
    // reached at level 128.
    v->_vehicleTorque.speedOfGear =
        d.eventSpeedOfGear[row] * k + std::clamp(level * 0.0125f, 0.0f, 1.6f);
    // Same scheme with a steeper slope: level 40 adds 0.8, and the cap of 2.2 is reached at level
    // 110.
    v->_vehicleTorque.engineTorque =
        d.eventEngineTorque[row] * k + std::clamp(level * 0.02f, 0.0f, 2.2f);
    v->_vehicleTorque.numberOfGears = d.eventNumberOfGear[row];
    // The top speed is the same for every event level; neither the coefficient nor the level bonus
    // touches it.
    v->_vehicleTorque.maxVelocityKMh = 130;
}

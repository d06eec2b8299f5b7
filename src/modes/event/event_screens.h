#pragma once
// The timed event: its button, countdown and popup on the race scene's start
// screen (`EventPanel`), and in the event scene the start screen with the
// join rules (`EventScenePanel`), the two-lane race against one rival
// (`EventLevelManager`, the race controller of that scene) and the stage
// label (`EventUpperPanel`). The rules themselves are in event_rules.h.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "modes/event/event_rules.h"
#include "race/level_manager.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class EventPanel : public engine::Behaviour {
  public:
    static EventPanel* instance;

    std::optional<event_rules::TimePoint> announceDate, startDate, endDate;
    bool santaEventActive = false;
    int eventJoinCost = 0;
    int eventJoin_free_money_rw = 0;

    engine::GameObject* eventButton = nullptr;  // on the start screen
    engine::Button* button = nullptr;
    engine::Text* countdownText = nullptr;
    engine::GameObject* countdownCaption = nullptr;
    engine::GameObject* liveBadge = nullptr;
    engine::GameObject* popup = nullptr;  // shown and hidden with all its children

    void CountDownForEvent();
    void Activator(bool status);
    void PopupCloser();
    // The popup's join button: the event scene.
    void EventSceneLoader();
    // The event button opens the popup.
    void EventButtonTapped();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine EverySecond();
};

class EventUpperPanel : public engine::Behaviour {
  public:
    static EventUpperPanel* instance;
    engine::Text* t_Level = nullptr;  // the stage label

  protected:
    void Awake() override;
    void OnDestroy() override;
};

class EventScenePanel : public engine::Behaviour {
  public:
    static EventScenePanel* instance;
    static constexpr const char* kEverEnteredKey = "isEverEnteredTheEvent";
    // The start button's pictures: a free start, a coin start, an ad start.
    static constexpr std::array<const char*, 3> kStartSprites = {"Other/MiniFlag", "Other/Cash",
                                                                 "Other/Ads"};

    std::optional<event_rules::TimePoint> endDate;
    int eventJoin_free_money_rw = 0;  // clamped to 0..2
    int eventJoinCost = 0;
    int eventCoinReward = 0;

    engine::GameObject* startScreen = nullptr;  // closed by the start
    engine::Image* background = nullptr;        // made transparent by the start
    engine::Text* endCountdownText = nullptr;
    engine::Image* prizePicture = nullptr;
    engine::Text* prizeAmountText = nullptr;
    struct StageItem {
        engine::GameObject* root = nullptr;
        engine::Image* picture = nullptr;
        engine::Text* text = nullptr;
        engine::GameObject* tick = nullptr;
        bool animated = false;  // the marker of the stage to play
    };
    std::array<StageItem, 4> items{};
    engine::Button* startButton = nullptr;
    engine::Image* startButtonPicture = nullptr;
    engine::Text* costText = nullptr;

    void HandleEventGameStart();
    void GameStarter();
    void ExitButtonHandle();
    void CountDownForEvent();
    // The state the join rules read, from the profile and this panel's values.
    event_rules::JoinState JoinStateNow() const;
    void ApplyStartLook();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void SetValues();
    void StageDisplay(int stage);
    engine::Routine EverySecond();
    engine::Routine NormalAfter(float seconds);
};

class EventLevelManager : public LevelManager {
  public:
    static EventLevelManager* instance;

    engine::GameObject* enemy = nullptr;  // the one rival
    std::string rivalName;

    int EnemyCountInLevel() const override { return 1; }
    // The rival power factor of this event stage.
    float GetEnemyDataCoefficient() const;
    // Tunes the event rival from the rival data's event rows.
    void EventEnemyTuning(engine::GameObject* car);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void BuildEventRoad();
    void SpawnEventRival();
};

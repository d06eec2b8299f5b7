/*
 * Captions the race screen's top bar, shows or hides its children and restarts the race on retry.
 * Awake publishes the panel through `instance` and the RaceScreens links, and Start writes the
 * caption once. The caption follows the static RaceModes flags, so a mode has to be set before the
 * scene starts; a later change does not reach the text.
 */
#include "garage/upper_panel.h"

#include <climits>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "outcome/outcome_calls.h"
#include "presentation/localization/garage_lines.h"
#include "presentation/localization/localization_manager.h"
#include "publisher/orvex.h"
#include "race/race_modes.h"
#include "race/race_screens.h"

UpperPanel* UpperPanel::instance = nullptr;

namespace {

// The constant exists only so that Register runs during static initialisation.
const bool staticsRegistered = engine::AppStatics::Register([] { UpperPanel::instance = nullptr; });

// "LEVEL {0}": the level word with the place of the number, in every language.
constexpr int kLevelLine = 3;

}  // namespace

// The first flag that is set wins: drag, then bonus, then chase.
std::string UpperPanel::Caption() {
    if (RaceModes::DragActivation)
        return LocalizationManager::Line(kLevelLine, std::to_string(GameManager::DragLevel()));
    if (RaceModes::BonusActivation)
        return LocalizationManager::Line(garage_lines::kBonusCaption,
                                         std::to_string(GameManager::BonusLevel()));
    if (RaceModes::OnTheRunActive) return LocalizationManager::Line(garage_lines::kOnTheRun);
    return LocalizationManager::Line(kLevelLine, std::to_string(GameManager::Level()));
}

void UpperPanel::Awake() {
    instance = this;
    RaceScreens::links().upperPanel.Set(this);
}

// A panel that has already been replaced must not clear its successor's pointer.
void UpperPanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UpperPanel::Start() {
    if (levelText) levelText->text = Caption();
}

void UpperPanel::Activater(bool status, int childIndex) {
    if (childIndex == INT_MIN || childIndex < 0) return;
    engine::Transform* t = transform();
    if (childIndex >= t->childCount()) return;
    t->GetChild(childIndex)->gameObject()->SetActive(status);
}

// The reload comes last. Static flags outlive a scene, so DragMapActivation is cleared by hand,
// and the tweens are killed so that none goes on working on objects the reload destroys.
void UpperPanel::RetryButtonHandleEvent() {
    GameManager::SetLevelStatus(0);
    RaceScreens::Nitro().CloseNitro();
    Orvex::LevelFailed(GameManager::Level());
    outcome::AskInterstitial();
    RaceModes::DragMapActivation = false;
    engine::Tweens::KillAll();
    outcome::ReloadCurrentScene();
}

#include "modes/drag/drag_mode.h"

#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/render/skybox.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "modes/drag/drag_map.h"
#include "outcome/outcome_calls.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/localization/mode_lines.h"
#include "publisher/orvex.h"
#include "race/race_modes.h"
#include "race/race_screens.h"

DragMode* DragMode::instance = nullptr;

namespace {

// 8-bit RGBA (10, 8, 8, 179): the start screen darkened under the map.
const engine::Color kMapDimming(10.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 179.0f / 255.0f);
const engine::Color kNoDimming(1.0f, 1.0f, 1.0f, 0.0f);
constexpr engine::Vector2 kPromptUnderMap{0.0f, 200.0f};

using engine::Show;

using outcome::ReloadCurrentScene;
using outcome::Remote;

}  // namespace

void DragMode::Awake() {
    instance = this;
    RaceScreens::links().dragMap.Set(this);
}

void DragMode::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string DragMode::Caption(int dragLevel) {
    // The word of the normal levels' caption, so the two read alike.
    return LocalizationManager::Line(mode_lines::kLevel, std::to_string(dragLevel));
}

void DragMode::Start() {
    const RemoteConfigManager& rc = Remote();
    const int level = GameManager::Level();
    if (!rc.dragModeActivation) {
        // 2. The entry is off: no button and no badge.
        Show(DragButton, false);
        Show(DragStart, false);
        Show(CompletedDrag, false);
        Show(NormalButton, false);
        ShowMap(false);
        return;
    }
    // 1. Locked below the unlock level, a leftover flag cleared with it. With the
    // between-levels offer on, a race below that level is one the player has
    // just watched an ad for, and it is played.
    if (level < rc.dragStartLevel) {
        if (DragStartText) DragStartText->text = Caption(rc.dragStartLevel);
        Show(DragStart, true);
        Show(DragButton, false);
        if (!rc.dragbetweenLevelActivation) RaceModes::DragActivation = false;
    } else {
        Show(DragButton, true);
        Show(DragStart, false);
    }
    Show(CompletedDrag, false);
    if (GameManager::DragLevel() > kDragLevels) {
        // The ladder is done: the badge for good, and no eleventh race.
        Orvex::Event("Drag_mode_completed", level);
        Show(CompletedDrag, true);
        Show(DragButton, false);
        RaceModes::DragActivation = false;
    }
    const bool on = RaceModes::DragActivation;
    Show(NormalButton, on);
    if (on) {
        Show(DragButton, false);
        if (skybox) skybox->SetEnabled(true);
        Show(LevelStructurePanel, false);
        Show(Giftbox, false);
        if (levelCaption) levelCaption->text = Caption(GameManager::DragLevel());
    }
    if (TaptoPlayText) TaptoPlayText->gameObject()->SetActive(on);
    ShowMap(on && RaceModes::DragMapActivation);
    // 3. Between-levels drag races keep the camera's sky on as well.
    if (on && rc.dragbetweenLevelActivation && skybox) skybox->SetEnabled(true);
}

void DragMode::ShowMap(bool shown) {
    if (dragMap) dragMap->gameObject()->SetActive(shown);
    if (PlayStartPanel) PlayStartPanel->color = shown ? kMapDimming : kNoDimming;
    if (TaptoPlayText)
        TaptoPlayText->SetAnchoredPosition(shown ? kPromptUnderMap : engine::Vector2{});
}

void DragMode::DragModeActivation() {
    RaceModes::DragActivation = true;
    RaceModes::DragMapActivation = true;
    Orvex::Event("Drag_mode_tapped", GameManager::Level(),
                 Params::New().Set("Drag_level", GameManager::DragLevel()));
    ReloadCurrentScene();
}

void DragMode::NormalModePanel() {
    Orvex::Event("From_drag_to_mainmenu", GameManager::Level(),
                 Params::New().Set("Drag_level", GameManager::DragLevel()));
    RaceModes::DragActivation = false;
    ReloadCurrentScene();
}

void DragMode::LockDragButtonTab() {
    Orvex::Event("locked_dragmode_icon_tapped", GameManager::Level());
}

void DragMode::DragModeOn() {
    if (Remote().dragModeActivation) return;
    Show(DragButton, false);
    Show(DragStart, false);
    Show(CompletedDrag, false);
    Show(NormalButton, false);
    ShowMap(false);
}

void DragMode::Claim() {
    ShowMap(false);
}

/*
 * Lays out the environment screen once at start from the remote settings, and lets its button
 * close it. The revised art gets its own grid spacing and cell size.
 */
#include "garage/mode_wrapper_control.h"

#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "garage/environment_scene.h"
#include "outcome/outcome_calls.h"

void ModeWrapperControl::Start() {
    const RemoteConfigManager& rc = outcome::Remote();
    if (rc.enviromentrevise && PanelControl) {
        PanelControl->spacing = {kRevisedSpacingX, kRevisedSpacingY};
        PanelControl->cellSize = {kRevisedCellWidth, kRevisedCellHeight};
    }
    if (ChrismasObject) ChrismasObject->SetActive(rc.chrismasEventactivation);
    // The panel slides only while winter is both on offer and still locked.
    if (rc.chrismasEventactivation && Panel &&
        !EnvironmentScene::IsUnlocked(EnvironmentScene::kWinter)) {
        if (auto* rt = Panel->GetComponent<engine::RectTransform>()) {
            // The tween reads the panel's current height as its starting point. The setter takes x
            // afresh at each step, so only y is driven and a horizontal move made meanwhile
            // survives.
            engine::Tweens::To<float>([rt] { return rt->anchoredPosition().y; },
                                      [rt](float y) {
                                          rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
                                      },
                                      kWinterPanelY, kWinterSlideSeconds)
                ->SetTarget(rt);
        }
    }
    if (Nothanks)
        Nothanks->onClick.AddListener("ModeWrapperControl.Nothank", [this] { Nothank(); });
}

// Only hides the wrapper; the selected environment and the unlock flags stay as they are.
void ModeWrapperControl::Nothank() {
    if (Wrapper) Wrapper->SetActive(false);
}

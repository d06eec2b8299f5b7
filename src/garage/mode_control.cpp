/*
 * Drives the button that opens the environment screen. Awake finds the button and picks its icon,
 * Start shows and binds it if the remote switch is on, and Update keeps its tappable state in step
 * with ad readiness.
 */
#include "garage/mode_control.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "garage/environment_scene.h"
#include "outcome/outcome_calls.h"
#include "publisher/orvex.h"
#include "services/ad_manager.h"

ModeControl* ModeControl::instance = nullptr;

void ModeControl::Awake() {
    instance = this;
    // Without a button wired in, the first child's is used; if that fails too, `MainButton` stays
    // null and the other methods skip it.
    if (!MainButton && transform()->childCount() > 0)
        MainButton = transform()->GetChild(0)->gameObject()->GetComponent<engine::Button>();
    // Decided once on waking, so unlocking winter later in the scene leaves this icon as it is.
    if (MainButton && outcome::Remote().chrismasEventactivation &&
        !EnvironmentScene::IsUnlocked(EnvironmentScene::kWinter))
        if (auto* image = MainButton->GetComponent<engine::Image>())
            image->sprite = "Chrismas/ChrismasIcon";
}

void ModeControl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ModeControl::Start() {
    if (!MainButton) return;
    const bool inUse = outcome::Remote().enviromentactvation;
    MainButton->gameObject()->SetActive(inUse);
    if (inUse) MainButton->onClick.AddListener("ModeControl.TabButton", [this] { TabButton(); });
}

void ModeControl::Update() {
    if (!MainButton || !MainButton->gameObject()->activeSelf() ||
        !outcome::Remote().enviromentactvation)
        return;
    // The screen sells environments for ads: without one ready it opens onto nothing to buy.
    MainButton->interactable = AdManager::RewardedReadyNow();
}

// The winter effects are re-evaluated at each opening, so they disappear on the first tap after
// winter is unlocked.
void ModeControl::TabButton() {
    const bool winterOpen = EnvironmentScene::IsUnlocked(EnvironmentScene::kWinter);
    if (dissolveEffect) dissolveEffect->SetActive(!winterOpen);
    if (shineEffect) shineEffect->SetActive(!winterOpen);
    if (winterOpen && chrismasFrame) chrismasFrame->color = engine::Color::white();
    if (Modes) Modes->SetActive(true);
    Orvex::Event("environment_button_tapped", GameManager::Level());
}

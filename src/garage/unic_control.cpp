#include "garage/unic_control.h"

#include <string>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "outcome/outcome_calls.h"
#include "services/ad_manager.h"

UnicControl* UnicControl::Instance = nullptr;

namespace {
constexpr int kAdsToUnlock = 3;
}  // namespace

void UnicControl::Awake() {
    Instance = this;
    if (carMat) firstcolor = carMat->GetColor("_Color");
}

void UnicControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UnicControl::Start() {
    isLocked = !GameManager::IsCarOwned(index);
    if (Uniqcount) Uniqcount->text = std::to_string(GameManager::Uniq1());
    // The selected car's model is the one the shop shows.
    if (carMesh) carMesh->SetActive(GameManager::SelectedCarIndex() == index && !isLocked);
    btnItem = gameObject()->AddComponent<engine::Button>();
    btnItem->onClick.AddListener("UnicControl.watchUnic", [this] {
        ReadyCar();
        watchUnic();
    });
    Starting();
}

void UnicControl::Starting() {
    const engine::Color black = engine::Color::black(), white = engine::Color::white();
    const bool selected = GameManager::SelectedCarIndex() == index;
    if (border) border->color = !isLocked && selected ? white : passiveColor;
    if (itemIcon) itemIcon->color = isLocked ? black : white;
}

void UnicControl::ReadyCar() {
    isLocked = !GameManager::IsCarOwned(index);
    if (isLocked) return;
    GameManager::SetSelectedCarIndex(index);
    GameManager::SetMyCarIndex(index);
    if (border) border->color = engine::Color::white();
    if (itemIcon) itemIcon->color = engine::Color::white();
    if (!carMesh) return;
    carMesh->SetActive(true);
    if (carMeshRenderer && carMat) {
        auto fresh = std::make_shared<engine::Material>(carMat->shader());
        fresh->SetMainTexture(carMat->mainTexture());
        fresh->SetColor("_Color", firstcolor);
        fresh->SetFloat("_Outline", 0.001f);
        carMeshRenderer->SetSharedMaterial(fresh);
    }
}

void UnicControl::watchUnic() {
    if (GameManager::Uniq1() >= kAdsToUnlock) {
        ReadyCar();
        return;
    }
    outcome::AskRewarded(AdManager::RewardedAdsType::GET_UNIQCAR);
}

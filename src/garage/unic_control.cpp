/*
 * Drives one shop tile for a single car and the showroom model that goes with it. Start adds the
 * button, and a press runs ReadyCar, which selects and shows the car if it is owned, and then
 * watchUnic, which looks at the ad count. Ownership is read from the profile into `isLocked`,
 * which Starting uses to colour the tile.
 */
#include "garage/unic_control.h"

#include <string>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "garage/shop_hud.h"
#include "garage/shop_item.h"

UnicControl* UnicControl::Instance = nullptr;

namespace {
constexpr int kAdsToUnlock = 3;
constexpr float kOutline = 0.001f;
}  // namespace

void UnicControl::Awake() {
    Instance = this;
    if (carMat) firstcolor = carMat->GetColor("_Color");
}

void UnicControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UnicControl::Start() {
    // Set first, since both the model choice below and Starting depend on it.
    isLocked = !GameManager::IsCarOwned(index);
    if (Uniqcount) Uniqcount->text = std::to_string(GameManager::Uniq1());
    // The selected car's model is the one the shop shows.
    if (GameManager::SelectedCarIndex() == index && !isLocked)
        ShowOnlyThisModel();
    else
        engine::Show(carMesh, false);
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
    // Read again on each press, because the car may have been granted since the tile was built.
    isLocked = !GameManager::IsCarOwned(index);
    if (isLocked) return;
    GameManager::SetSelectedCarIndex(index);
    GameManager::SetMyCarIndex(index);
    ShowOnlyThisModel();
    if (border) border->color = engine::Color::white();
    if (itemIcon) itemIcon->color = engine::Color::white();
    if (carMeshRenderer && carMat) {
        // A copy of the model's own material keeps the look the race describes on it.
        auto fresh = std::make_shared<engine::Material>(*carMat);
        // Puts back the paint read in Awake, whatever `carMat` carries by now; the change stays on
        // the copy.
        fresh->SetColor("_Color", firstcolor);
        fresh->SetFloat("_Outline", kOutline);
        carMeshRenderer->SetSharedMaterial(fresh);
    }
}

void UnicControl::watchUnic() {
    // The count alone does not hand over the car: ReadyCar still returns early while the profile
    // does not list it as owned.
    if (GameManager::Uniq1() >= kAdsToUnlock) {
        ReadyCar();
        return;
    }
    // The shop's unique-car ad: its reward counts towards this car.
    ShopItem::StartUniqueAd(index);
}

void UnicControl::HideModel() {
    engine::Show(carMesh, false);
    Starting();
}

void UnicControl::ShowOnlyThisModel() {
    // Hiding comes first, so this model ends up shown even if the sweep covers it as well.
    if (hud) hud->HideEveryModel();
    engine::Show(carMesh, true);
}

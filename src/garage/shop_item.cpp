/*
 * Carries a car tile from a press to ownership and keeps its looks in step. A press leads to
 * SelectTheItem, which reads ownership afresh and either shows the car as locked or makes it the
 * player's car. Ad claims leave a car index in a static, and the reward handlers, which may run on
 * a different tile, read it back and find the right tile through the screen. Ownership, selection
 * and ad counts live in GameManager; isLocked and readyreward are only copies worked out from
 * them. Both layouts share these methods and part ways on garageLayout.
 */
#include "garage/shop_item.h"

#include <string>

#include "content/map_pool_asset_create.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "garage/shop_hud.h"
#include "garage/shop_road_dressing.h"
#include "garage/shop_rules.h"
#include "garage/unic_control.h"
#include "garage/upgrade_panel.h"
#include "garage/upgrade_rules.h"
#include "outcome/outcome_calls.h"
#include "publisher/orvex.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/race_content.h"

using engine::Color;
using Ads = AdManager::RewardedAdsType;

ShopItem* ShopItem::Instance = nullptr;
bool ShopItem::OpenAllCar = false;
int ShopItem::selectindex = 0;
int ShopItem::indexexr = 0;
int ShopItem::selectunicindex = 0;
bool ShopItem::shopOpen = false;

namespace {

// The constant exists so that Register is called during static initialisation. The lambda restores
// the same values as the definitions above, so a static added there needs its reset here too.
const bool kStaticsRegistered = engine::AppStatics::Register([] {
    ShopItem::Instance = nullptr;
    ShopItem::OpenAllCar = false;
    ShopItem::selectindex = ShopItem::indexexr = ShopItem::selectunicindex = 0;
    ShopItem::shopOpen = false;
});

// Shared by the tile list's glide in PanelButton and the camera's in FocusCamera, so the two take
// equally long.
constexpr float kGlideSeconds = 1.5f;
constexpr float kOutline = 0.001f;

using engine::Show;

void RespawnPlayer() {
    if (LevelManager::instance) LevelManager::instance->PlayerSpawner();
}

// Does not look at ownership: the reward handlers grant the car first, SelectTheItem checks it,
// and OpenAllCars relies on there being no check.
void SelectCar(int carIndex) {
    GameManager::SetSelectedCarIndex(carIndex);
    GameManager::SetMyCarIndex(carIndex);
}

// Passes over a missing screen and null entries, so callers need no checks of their own. The
// calling tile is visited as well when the screen lists it.
template <class Fn>
void ForEachTile(ShopHUD* hud, Fn fn) {
    if (!hud) return;
    for (ShopItem* item : hud->shopItems)
        if (item) fn(*item);
}

}  // namespace

// ---- lifecycle --------------------------------------------------------------

void ShopItem::Awake() {
    Instance = this;
    mapPool = engine::Resources::Load<content::MapPoolAssetCreate>(RaceContent::kMapPoolPath);
    UniqStarter();
    // Read before anything repaints the model, because Repaint needs this colour to bring an owned
    // car back from black.
    if (carMat) firstcolor = carMat->GetColor("_Color");
    if (!garageLayout) return;
    if (categoryIndex == shop_rules::kUnique) Uniqlevel();
    if (campos) cameraOffsets = campos->position();
    RefreshShopUpgrades(false);
}

void ShopItem::OnDestroy() {
    // Only the tile that still holds the pointer clears it; otherwise destroying an older tile
    // would drop one that woke after it.
    if (Instance == this) Instance = nullptr;
}

void ShopItem::Start() {
    isLocked = !GameManager::IsCarOwned(index);
    if (garageLayout) {
        if (GearCounttext) GearCounttext->text = std::to_string(vehicle.GearCount + 5);
        // The tile of the selected, owned car sets up what all garage tiles share: the paint of
        // every model, the stat bars and the camera. Leaving it to that one tile keeps the others
        // from overwriting the shared bars as they start.
        if (IsSelectedCar() && !isLocked) {
            ForEachTile(hud, [](ShopItem& t) { t.newShopStarting(); });
            BarControl();
            newShopStarting();
            if (categoryIndex == shop_rules::kUnique) Show(UniqButton, false);
            FocusCamera();
        }
        if (categoryIndex == shop_rules::kEpic && isLocked) ReadyCar();
    } else {
        if (IsSelectedCar() && !isLocked) ShowOnlyThisModel();
        ReadyCar();
    }
    // Comes last because it reads the readyreward flag that ReadyCar has just set.
    StartingProperties();
}

bool ShopItem::IsSelectedCar() const {
    return GameManager::SelectedCarIndex() == index;
}

// ---- presses ------------------------------------------------------------------

void ShopItem::Pressed() {
    // The debug path returns before any ownership check, so it starts no claim and no ad.
    if (OpenAllCar) {
        OpenAllCars();
        SetFrame(Color::white(), Color::white());
        return;
    }
    SelectTheItem();
    if (CarRemote().newShopOpenAllMash)
        SetFrame(passiveColor, Color::white());
    else
        StartingProperties();
    if (garageLayout) return;
    // One press selects, claims a ready epic car and starts a unique car's ad, in that order.
    ReadyCar();
    WatchReward();
    // Run again because ReadyCar may have changed readyreward since the first pass, and that flag
    // outranks ownership in the tile's look.
    StartingProperties();
    watchUnic();
}

void ShopItem::SelectTheItem() {
    // 1. The garage shows the car's bars and its upgrade buttons.
    if (garageLayout) {
        newShopStarting();
        // Recorded for locked cars too: the garage's reward handlers grant the car named here, and
        // NewwatchUniq compares its own index with it.
        indexexr = index;
        BarControl();
        RefreshShopUpgrades(true);
    }
    // 2.
    isLocked = !GameManager::IsCarOwned(index);
    if (isLocked) {
        // 3. Not owned: its base statistics, or its silhouette.
        if (garageLayout) {
            // Replaces the upgraded figures BarControl has just set: a car that is not owned shows
            // its bare statistics, with the next fill one step above them.
            SetBars(vehicle.MaxSpeed, vehicle.MaxSpeed + 6.244f, vehicle.SpeedOfGear,
                    vehicle.SpeedOfGear + upgrade_rules::kSpeedOfGearStep, vehicle.NitroTime,
                    vehicle.NitroTime + upgrade_rules::kNitroSecondsStep);
            if (UpgradePanel::instance) UpgradePanel::instance->CloseSHOPUpgrade();
            FocusCamera();
        } else if (categoryIndex != shop_rules::kUnique) {
            // A locked unique car does not reach this branch, so in the classic layout the model
            // shown before stays on display.
            ShowOnlyThisModel();
            Repaint(Color::black());
        }
    } else {
        // 4. Owned: it becomes the player's car.
        SelectCar(index);
        GameManager::SetSelectedCategoryPage(categoryIndex);
        SetFrame(Color::white(), Color::white());
        if (garageLayout) {
            // One frame shows the selection: the car chosen before takes its normal look.
            ForEachTile(hud, [](ShopItem& t) { t.StartingProperties(); });
            RespawnPlayer();
            BarControl();
            RefreshShopUpgrades(true);
            FocusCamera();
        } else {
            Repaint(firstcolor);
            ShowOnlyThisModel();
        }
    }
    // 5.
    if (garageLayout) {
        if (categoryIndex == shop_rules::kUnique) Uniqlevel();
        if (categoryIndex == shop_rules::kEpic) {
            // EpicLevel works from the flag of the previous check; ReadyCar then recomputes it and
            // has the last word on the claim button.
            EpicLevel();
            ReadyCar();
        }
    }
    // 6.
    if (mapPool)
        RedressRoadForShopSelection(*mapPool, LevelManager::instance
                                                  ? LevelManager::instance->roadMaterial.get()
                                                  : nullptr);
}

// Every tile may receive the call, but only the page's first one acts: with catint 1 that is car
// 6. The range is tested before the table is read, so a bad page never indexes past kFirstTile or
// tileList.
void ShopItem::PanelButton(int catint) {
    static constexpr int kFirstTile[] = {0, 6, 27};
    if (catint < 0 || catint > 2 || index != kFirstTile[catint]) return;
    SelectTheItem();
    engine::RectTransform* list = hud ? hud->tileList[catint] : nullptr;
    if (!list) return;
    const float y = hud->tileListY[catint];
    // Only y is driven; x is read again at each step, so a sideways change made meanwhile is kept.
    // The lambdas hold a bare pointer, so the list must outlive the glide.
    engine::Tweens::To<float>([list] { return list->anchoredPosition().y; },
                              [list](float v) {
                                  list->SetAnchoredPosition({list->anchoredPosition().x, v});
                              },
                              y, kGlideSeconds)
        ->SetTarget(list);
}

void ShopItem::OpenAllCars() {
    SelectCar(index);
    // Every model is hidden, the car-29 tile's too, before this one is shown; in the reverse order
    // the sweep would hide this tile's own model. Ownership is not granted on this path.
    ForEachTile(hud, [](ShopItem& t) {
        Show(t.carMesh, false);
        t.SetFrame(t.passiveColor, Color::white());
    });
    if (UnicControl* unic = hud ? hud->unicControl : nullptr) unic->HideModel();
    Show(carMesh, true);
    Repaint(firstcolor);
    SetFrame(Color::white(), Color::white());
}

// ---- looks ---------------------------------------------------------------------

void ShopItem::StartingProperties() {
    const bool owned = GameManager::IsCarOwned(index);
    // Tested first because a claimable car is still not owned, and the next branch would give it
    // the dim frame and black icon.
    if (readyreward) {
        SetFrame(Color::white(), Color::white());
        if (!garageLayout) Show(Lock, false);
    } else if (!owned) {
        SetFrame(passiveColor, Color::black());
    } else {
        SetFrame(IsSelectedCar() ? Color::white() : passiveColor, Color::white());
        if (!garageLayout && categoryIndex != shop_rules::kRare) Show(Lock, false);
    }
}

// While newShopOpenAllMash is set, the model keeps whatever paint it has.
void ShopItem::newShopStarting() {
    if (CarRemote().newShopOpenAllMash) return;
    // The garage shows a car it does not own as a black shape, an owned one in its own paint.
    Repaint(GameManager::IsCarOwned(index) ? firstcolor : Color::black());
}

void ShopItem::Repaint(Color paint) {
    if (!carMat || !carMeshRenderer) return;
    // Painting a copy leaves carMat as built, so each repaint starts from the authored look. That
    // is how the accent colour comes back after a silhouette, although only the black case writes
    // it.
    auto material = std::make_shared<engine::Material>(*carMat);
    material->SetColor("_Color", paint);
    if (paint == Color::black()) material->SetColor("_AccentColor", Color::black());
    material->SetFloat("_Outline", kOutline);
    carMeshRenderer->SetSharedMaterial(material);
}

// Hiding comes first because the screen's sweep includes this tile's own model.
void ShopItem::ShowOnlyThisModel() {
    if (hud) hud->HideEveryModel();
    Show(carMesh, true);
}

void ShopItem::HideModel() {
    Show(carMesh, false);
    StartingProperties();
}

void ShopItem::SetFrame(Color frame, Color icon) {
    if (border) border->color = frame;
    if (itemIcon) itemIcon->color = icon;
}

// Glides the anchor in height only. cameraOffsets takes the final height at once, ahead of the
// anchor itself.
void ShopItem::FocusCamera() {
    if (!campos || !carMesh) return;
    const float y = carMesh->transform()->position().y;
    engine::tweens::MoveY(campos, y, kGlideSeconds);
    cameraOffsets.y = y;
}

// ---- stat bars (garage) --------------------------------------------------------

void ShopItem::SetBars(float speed, float speedNext, float gear, float gearNext, float nitro,
                       float nitroNext) {
    // Any bar may be missing. The maximum fills come from the tile's own vehicle, so callers pass
    // only the current and next values. The bars are shared between tiles, so the last call
    // decides what they show.
    auto set = [](engine::Slider* s, float v) {
        if (s) s->SetValue(v);
    };
    set(SpeedBar, speed);
    set(SpeedNextFill, speedNext);
    set(SpeedMaxFill, vehicle.TopSpeed);
    set(GearBar, gear);
    set(GearNextFill, gearNext);
    set(GearMaxFill, vehicle.MaxSpeedOfGear);
    set(Nitro, nitro);
    set(NitroNextFill, nitroNext);
    set(NitroMaxFill, vehicle.TopNitroTime);
}

// Each next fill is the value one upgrade further on. At gear upgrade 2, GearBar stands at the
// base plus two steps and GearNextFill at the base plus three.
void ShopItem::BarControl() {
    const int engine = GameManager::EngineUpgrade();
    const int gear = GameManager::SpeedOfGearUpgrade();
    const int nitro = GameManager::NitroUpgrade();
    const float gearStep = upgrade_rules::kSpeedOfGearStep;
    const float nitroStep = upgrade_rules::kNitroSecondsStep;
    SetBars(vehicle.MaxSpeed + upgrade_rules::EngineSpeedGain(engine),
            vehicle.MaxSpeed + upgrade_rules::EngineSpeedGain(engine + 1),
            vehicle.SpeedOfGear + static_cast<float>(gear) * gearStep,
            vehicle.SpeedOfGear + static_cast<float>(gear + 1) * gearStep,
            vehicle.NitroTime + static_cast<float>(nitro) * nitroStep,
            vehicle.NitroTime + static_cast<float>(nitro + 1) * nitroStep);
}

// With `open` false the three values are refreshed without opening the panel, which is what Awake
// needs.
void ShopItem::RefreshShopUpgrades(bool open) {
    UpgradePanel* panel = UpgradePanel::instance;
    if (!panel) return;
    if (open) panel->OpenSHOPUpgrade();
    panel->ShowEngineInShop();
    panel->ShowSpeeofGearInShop();
    panel->ShowNitroInShop();
}

// ---- epic cars -----------------------------------------------------------------

void ShopItem::ReadyCar() {
    // May be called on any tile, since EpicReady is false for owned and non-epic cars. It shows
    // the claim badge but never hides it; that is left to EpicLevel and the reward handlers.
    readyreward = shop_rules::EpicReady(index, GameManager::Level(), CarRemote().bossLevelDensity,
                                        GameManager::IsCarOwned(index));
    if (!readyreward) return;
    Show(garageLayout ? Reward : rewardBadge, true);
    SetFrame(Color::white(), Color::white());
}

void ShopItem::EpicLevel() {
    if (level) level->text = std::string(shop_rules::EpicLevelLabel(index));
    if (readyreward) {
        Show(Reward, true);
        return;
    }
    Show(Reward, false);
    Show(Lock, !GameManager::IsCarOwned(index));
}

void ShopItem::WatchReward() {
    if (!readyreward) return;
    // Stored before the ad is requested, because SelectcarAfterRewarded has no other record of the
    // car in the classic layout.
    selectindex = index;
    // The flag may be older than the latest grant, so ownership is read again before an ad is
    // asked for.
    if (!GameManager::IsCarOwned(index)) outcome::AskRewarded(Ads::GET_CAR_ON_SHOP);
}

void ShopItem::SelectcarAfterRewarded() {
    if (garageLayout) {
        SelectedNew();
        return;
    }
    // The grant precedes SelectTheItem so that the call takes its owned branch. The tile is looked
    // up by index because this object need not be the one that was claimed.
    GameManager::SetCarOwned(selectindex);
    SelectCar(selectindex);
    RespawnPlayer();
    if (ShopItem* tile = hud ? hud->TileOf(selectindex) : nullptr) {
        tile->readyreward = false;
        Show(tile->rewardBadge, false);
        tile->SelectTheItem();
    }
}

void ShopItem::SelectedNew() {
    GameManager::SetCarOwned(indexexr);
    SelectCar(indexexr);
    RespawnPlayer();
    if (ShopItem* tile = hud ? hud->TileOf(indexexr) : nullptr) {
        // Cleared before SelectTheItem: EpicLevel inside it would otherwise show the claim button
        // again, and the ReadyCar that follows hides nothing.
        tile->readyreward = false;
        Show(tile->Reward, false);
        Show(tile->Lock, false);
        tile->SelectTheItem();
    }
}

// ---- unique cars ---------------------------------------------------------------

void ShopItem::UniqStarter() {
    const shop_rules::UniqueCar* u = shop_rules::UniqueOf(index);
    if (!u) return;
    const std::string count = std::to_string(shop_rules::UniqueAds(u->counter));
    if (UniqText) UniqText->text = count;
    if (rewardedcount) rewardedcount->text = count;
}

// `counter` names the stored slot, not the number of ads watched; car 27, for example, keeps its
// count in slot 2.
void ShopItem::Uniqlevel() {
    const shop_rules::UniqueCar* u = shop_rules::UniqueOf(index);
    if (!u) return;
    if (rewardedcount) rewardedcount->text = std::to_string(shop_rules::UniqueAds(u->counter));
    Show(UniqButton, !GameManager::IsCarOwned(index));
}

void ShopItem::watchUnic() {
    StartUniqueAd(index);
}

void ShopItem::StartUniqueAd(int carIndex) {
    // Recorded even when no ad follows; UnicReady reads it when a classic reward arrives.
    selectunicindex = carIndex;
    const shop_rules::UniqueCar* u = shop_rules::UniqueOf(carIndex);
    if (u && !GameManager::IsCarOwned(carIndex)) outcome::AskRewarded(u->ad);
}

void ShopItem::NewwatchUniq() {
    // Only the tile selected last may ask, which makes the car credited through indexexr the one
    // whose ad was watched.
    if (index != indexexr) return;
    const shop_rules::UniqueCar* u = shop_rules::UniqueOf(index);
    if (u && !GameManager::IsCarOwned(index)) outcome::AskRewarded(u->ad);
}

void ShopItem::UnicReady(int carIndex) {
    const shop_rules::UniqueCar* u = shop_rules::UniqueOf(carIndex);
    if (!u) return;
    if (garageLayout) {
        // The reward goes to the car the garage shows, whose ad this was.
        if (GameManager::IsCarOwned(indexexr)) return;
        // The new count is stored before it is compared, so progress is kept when more ads are
        // still needed.
        const int count = shop_rules::UniqueAds(u->counter) + 1;
        shop_rules::SetUniqueAds(u->counter, count);
        ShopItem* tile = hud ? hud->TileOf(indexexr) : nullptr;
        if (tile && tile->rewardedcount) tile->rewardedcount->text = std::to_string(count);
        if (count < shop_rules::kUniqueAdsNeeded) return;
        GameManager::SetCarOwned(indexexr);
        SelectCar(indexexr);
        RespawnPlayer();
        if (tile) Show(tile->UniqButton, false);
        outcome::ReloadCurrentScene();
        return;
    }
    // Sent before the ownership check, so a reward that counts nothing is reported as well. The
    // "car" value is the slot number, 1 for car 29, not the car's index.
    Orvex::Event("Get_Unic_Car", GameManager::Level(), Params::New().Set("car", u->counter));
    // A reward for a car already owned counts nothing and selects nothing.
    const bool owned = GameManager::IsCarOwned(selectunicindex);
    int count = shop_rules::UniqueAds(u->counter);
    // A stored 1 becomes 2 both in the profile and in `count`, which the test below uses. For an
    // owned car both stay as they were.
    if (!owned) shop_rules::SetUniqueAds(u->counter, ++count);
    // Set ahead of the reload because the static is what carries the request into the new scene.
    // Here every reward reloads, whereas the garage reloads only once the car is granted.
    shopOpen = true;
    outcome::ReloadCurrentScene();
    if (owned || count < shop_rules::kUniqueAdsNeeded) return;
    GameManager::SetCarOwned(selectunicindex);
    SelectCar(selectunicindex);
    RespawnPlayer();
}

// These fixed entry points pair with the rows of shop_rules::UniqueCars, which carry their names
// as text. A new unique car needs a row there, a method here and a counter slot.
void ShopItem::Unicready29() {
    UnicReady(29);
}
void ShopItem::Unicready27() {
    UnicReady(27);
}
void ShopItem::Unicready28() {
    UnicReady(28);
}
void ShopItem::Unicready15() {
    UnicReady(15);
}
void ShopItem::Unicready16() {
    UnicReady(16);
}
void ShopItem::Unicready17() {
    UnicReady(17);
}
void ShopItem::Unicready30() {
    UnicReady(30);
}
void ShopItem::Unicready31() {
    UnicReady(31);
}
void ShopItem::Unicready32() {
    UnicReady(32);
}

// ---- the shop that is open -----------------------------------------------------

void ShopItem::SelectCarTile(int carIndex) {
    ShopHUD* shop = ShopHUD::instance;
    if (!shop || !shop->IsOpen()) return;
    ShopItem* tile = shop->TileOf(carIndex);
    if (!tile) return;
    // The page is switched before the tile is selected. A tile with a category outside 0 to 2 is
    // still selected, but the page stays as it is.
    if (tile->categoryIndex >= 0 && tile->categoryIndex <= 2)
        shop->SelectCategory(tile->categoryIndex);
    tile->SelectTheItem();
}

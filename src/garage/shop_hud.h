#pragma once
// The car shop's screen: three category pages of car tiles (ShopItem), the
// random purchase of a rare car with its roulette, coins for a rewarded ad,
// the shop's coin counter and its close button. One per layout in the race
// scene; the open one registers itself as `instance` when it wakes, and sets
// its canvas's reference resolution by the screen's shape.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "race/screens/shop_screen.h"

namespace engine {
class Button;
class Canvas;
class CanvasScaler;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

class ShopItem;
class UnicControl;

class ShopHUD : public engine::Behaviour, public ShopScreen {
  public:
    static ShopHUD* instance;

    // ---- editor data (the shop builder sets it) ----
    bool garageLayout = false;
    engine::GameObject* rarePanel = nullptr;
    engine::GameObject* epicPanel = nullptr;
    engine::GameObject* uniqPanel = nullptr;
    engine::Image* rareButton = nullptr;  // the page tabs
    engine::Image* epicButton = nullptr;
    engine::Image* uniqButton = nullptr;
    engine::Color selectedColor{1.0f, 0.8f, 0.1f, 1.0f};
    engine::Color passiveColor{1.0f, 1.0f, 1.0f, 0.35f};
    // Garage layout: the claim group of each page.
    engine::GameObject* ShopButton = nullptr;  // the random purchase (rare page)
    engine::GameObject* EpicRewardButton = nullptr;
    engine::GameObject* UniqRewardButton = nullptr;
    engine::Image* rareRandomBuyButton = nullptr;
    engine::Text* rareCostText = nullptr;
    engine::Image* watchAdsButton = nullptr;
    engine::Text* watchAdGainCashText = nullptr;
    engine::Text* cashText = nullptr;
    std::vector<ShopItem*> shopItems;  // every tile
    UnicControl* unicControl =
        nullptr;  // the classic layout's car-29 tile, in place of its ShopItem
    std::vector<engine::ParticleSystem*> confettis;
    engine::GameObject* CamActivation = nullptr;  // the race camera, shown again on closing
    engine::Canvas* mainCanvas = nullptr;    // the race's interface, hidden while the shop is open
    engine::GameObject* showroom = nullptr;  // the 3-D side of this layout
    // The shop canvas's scaler (found among the parents when unset) and its
    // editor value, which the canvas keeps on a screen whose shape has no band
    // and for whose rectangle the screen is laid out.
    engine::CanvasScaler* canvasScaler = nullptr;
    engine::Vector2 referenceResolution{1080.0f, 1920.0f};
    // Each page's tile list, and where it rests (PanelButton glides it there).
    engine::RectTransform* tileList[3] = {nullptr, nullptr, nullptr};
    float tileListY[3] = {0.0f, 0.0f, 0.0f};

    // ---- state ----
    int rareCost = 1000;
    int watchAdGainCash = 100;
    std::vector<ShopItem*> tempShopList;  // candidates of the random purchase
    bool rouletteRunning = false;

    // ---- operations ----
    void SelectCategory(int catIndex);
    // A page tab: the page, and its first tile selects itself.
    void TabHandleEvent(int catIndex);
    void RandomItemUnlocker();
    void WatchAdHandleEvent();
    void WatchAdRewardTrigger();
    void CashTextAnimate();
    void ShopPanelCloserHandleEvent();
    // Garage claim buttons: the selected epic car's claim, the selected unique car's ad.
    void EpicRewardHandleEvent();
    void UniqRewardHandleEvent();

    // The tile of car `carIndex`, or null.
    ShopItem* TileOf(int carIndex) const;
    // Rare tiles whose car is not owned, in `shopItems` order.
    std::vector<ShopItem*> Candidates() const;
    bool IsOpen() const;
    // Hides every tile's model (the car-29 tile's too): the showroom shows one car at a time.
    void HideEveryModel();

    // ShopScreen
    void OpenedOnPage(int page) override;
    bool ReopenRequested() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    // Fits the screen's rectangle, laid out for `referenceResolution`, to its canvas.
    void FitDesignFrame();
    engine::Routine Roulette(std::vector<ShopItem*> order);
    void SetRandomBuyInteractable(bool interactable);
};

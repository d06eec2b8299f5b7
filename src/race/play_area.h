#pragma once
// The start screen of a race: the coin counter, the start button and the
// shop and garage buttons. The start button (`LevelStarter`) picks the
// control scheme of the level, hides the start screen, reports the start and
// starts the countdown.
#include "engine/core/component.h"
#include "race/screens/screen_link.h"
#include "race/screens/shop_screen.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// Which on-screen controls drive this race.
enum class ControlScheme {
    None,            // not chosen yet (before the start button)
    GearKnob,        // the gear gate and the rev counter
    Pedals,          // gas and brake, automatic gearbox
    WheelTransform,  // the wheel selector for water, ice and road
};

class PlayArea : public engine::Behaviour {
  public:
    static PlayArea* instance;
    // The shop is locked at this level (remote `shoplockactivation` and Level < `shopUnlockLevel`).
    static bool lockactive;

    int currentlevelmoney = 0;        // coin balance shown at race start, read off the counter
    int nitroActivateLevelLocal = 0;  // copy of remote `nitroActivateLevel`
    ControlScheme controlScheme = ControlScheme::None;  // chosen by LevelStarter

    // ---- scene wiring ----
    engine::GameObject* startScreen = nullptr;  // the widgets LevelStarter hides
    engine::GameObject* shopButton = nullptr;
    engine::GameObject* shopLockBadge = nullptr;  // shown instead of the shop button while locked
    engine::Text* shopLockText = nullptr;         // "LEVEL " + remote `shopUnlockLevel`
    engine::Text* coinCounter = nullptr;          // the coin balance
    engine::GameObject* shopObject = nullptr;     // the shop screens: null until the shop exists
    engine::GameObject* ShopforBalance = nullptr;
    engine::GameObject* Garage = nullptr;
    engine::GameObject* CamActivation = nullptr;
    // The shop screens' own side: the classic grid (shopObject, ShopforBalance) and the garage.
    ScreenLink<ShopScreen> shopView;
    ScreenLink<ShopScreen> garageView;

    // The start button.
    void LevelStarter();
    // The shop and garage buttons of the start screen.
    void ShopButtonHandleEvent();
    void GarageButtonHandleEvent();

    // The control scheme the rules give this level, for a car with or
    // without the pedal setting, in the race scene or the event scene.
    static ControlScheme SchemeFor(int level, bool carGasBreakSystemActive, bool eventScene);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Shows the panels of the level's control scheme and hides the others.
    static void ShowControls(ControlScheme scheme);
    // Shows `screen` on category page `page` and reports the visit.
    void OpenShop(engine::GameObject* screen, ShopScreen* view, int page, bool hideCamera);
    static void ResetStatics();
    static bool staticsRegistered_;
};

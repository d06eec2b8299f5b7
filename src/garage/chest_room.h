#pragma once
// The chest room, opened by the victory screen when the third key is banked:
// a grid of closed chests, three free keys, a coin prize in every chest and,
// hidden among the chests still closed after the free keys, one car. A
// watched `CHEST` ad grants three more keys at a time, twice at most; leaving
// the room clears every key counter. `ChestButton` is one chest,
// `KeyPanelController` the room (`instance`).
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ChestButton : public engine::Behaviour {
  public:
    // ---- scene wiring ----
    engine::Button* button = nullptr;       // the press area
    engine::GameObject* chestGo = nullptr;  // the chest; its own picture is the opened chest
    engine::GameObject* closedPicture =
        nullptr;                               // chestGo's first element: the pulsing closed chest
    engine::GameObject* cashAreaGo = nullptr;  // the coin prize display
    engine::GameObject* imagefade = nullptr;   // its cover while the prizes are peeked at
    engine::Text* CashCountText = nullptr;     // the coin amount
    engine::GameObject* BestPrize = nullptr;   // the car badge
    engine::Image* BestPrizeImage = nullptr;   // its picture of the car
    // The room's parts every chest acts on.
    engine::GameObject* KeyBase = nullptr;    // the three key icons
    engine::GameObject* OpenAllRw = nullptr;  // open-all (ad), continue, no thanks, in that order
    engine::Button* OpenRWButton = nullptr;   // the open-all button
    engine::Image* BestPrizeIcon = nullptr;   // the room's picture of the car to be won

    bool isOpen = false;
    bool isBestPrize = false;
    int coinPrize = 0;  // the coins this chest paid, 0 until opened
    engine::Vector3 initialScale{1, 1, 1};

    // Keys of an ad-granted batch may be spent; survives scene loads.
    static bool Triggerprize;

    // The press handler.
    void OpenChest();
    // The prize shown for a moment where the closed chest was (the peek).
    void ShowPrizeBriefly(bool shown);

    // A coin prize: 30, 40, 50, 60 or 70.
    static int DrawCoinPrize();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Open();
    void PayCoins();
    engine::Routine Reveal();
    engine::GameObject* PrizeObject() const { return isBestPrize ? BestPrize : cashAreaGo; }
};

class KeyPanelController : public engine::Behaviour {
  public:
    static KeyPanelController* instance;
    static constexpr const char* KEY = "Key";
    // The car to be won in the room now.
    static int carindex;
    // The room's car: the first of cars 0..5 not owned are drawn from
    // uniformly; with all six owned, car 15.
    static int ChooseCar();

    // ---- scene wiring ----
    engine::GameObject* room = nullptr;  // the room's root, shown by the victory screen
    std::vector<ChestButton*> chestButtons;
    engine::Animator* ChestAnim = nullptr;  // trigger "Open" when a chest opens
    engine::GameObject* keyBase = nullptr;
    engine::GameObject* FinalButton = nullptr;  // the open-all group
    engine::Image* BestPrizeIcon = nullptr;
    engine::Text* CashPanel = nullptr;      // the room's coin counter
    engine::Text* MainCashPanel = nullptr;  // the counter of the screen behind the room

    // The open-all button: asks for the `CHEST` ad.
    void WatchForChest();
    // Reward of a finished `CHEST` ad: three more keys.
    void OpenAllButton();
    // Leaving the room (both buttons do the same).
    void Continue();
    void NoThanks();

    // The best-prize draw over the chests still closed; the chosen one, or null.
    ChestButton* DrawBestPrize();
    // Every closed chest shows its prize for half a second.
    void Peek();
    // The open-all button with the no-thanks button held back for 1.5 s.
    void OfferMoreKeys();
    // The coins the chests paid since the room opened.
    int CoinsWon() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Leave();
    engine::Routine PeekRoutine();
    engine::Routine ShowNoThanksAfter(float seconds);
};

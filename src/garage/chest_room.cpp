#include "garage/chest_room.h"

#include <string>

#include "core/game_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/store/profile_store.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/car_model_view.h"
#include "garage/chest_key_ui.h"
#include "outcome/cash_panel.h"
#include "outcome/outcome_calls.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "race/race_screens.h"
#include "services/ad_manager.h"

using Ads = AdManager::RewardedAdsType;
using engine::Tweens;

bool ChestButton::Triggerprize = false;
KeyPanelController* KeyPanelController::instance = nullptr;
int KeyPanelController::carindex = 0;

namespace {

const bool staticsRegistered = engine::AppStatics::Register([] {
    ChestButton::Triggerprize = false;
    KeyPanelController::instance = nullptr;
    KeyPanelController::carindex = 0;
});

constexpr int kKeysPerBatch = 3;
constexpr int kFlyingCoins = 12;
constexpr float kPulseScale = 0.1f;  // relative, per second, endless yoyo
constexpr float kPeekSeconds = 0.5f;
constexpr float kRevealDelaySeconds = 0.8f;
constexpr float kRevealSeconds = 1.0f;
constexpr float kNoThanksDelaySeconds = 1.5f;
// With cars 0..5 all owned the room offers the first unique car.
constexpr int kFallbackCar = 15;
constexpr int kFirstCarsCount = 6;

// The group's children: open-all (ad), continue, no thanks.
enum FinalChild { kOpenAll = 0, kContinue = 1, kNoThanks = 2 };

using engine::Show;

engine::GameObject* Child(engine::GameObject* parent, int index) {
    if (!parent || index >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->GetChild(index)->gameObject();
}

void ShowFinal(engine::GameObject* group, int child, bool shown) {
    if (!group) return;
    if (shown) group->SetActive(true);
    Show(Child(group, child), shown);
}

// Key icon `index` of a key row hidden.
void HideKeyIcon(engine::GameObject* keyBase, int index) {
    if (index >= 0) Show(Child(keyBase, index), false);
}

}  // namespace

// ---- ChestButton ----------------------------------------------------------------------

int ChestButton::DrawCoinPrize() {
    return engine::Random::Range(3, 8) * 10;
}

void ChestButton::Awake() {
    // 1. A room's chests hand out three free keys.
    GameManager::SetChestKeyinUI(kKeysPerBatch);
    if (button) button->onClick.AddListener("ChestButton.OpenChest", [this] { OpenChest(); });
    if (chestGo) initialScale = chestGo->transform()->localScale();
}

void ChestButton::Start() {
    // 2. The closed chest breathes until it is opened.
    if (!closedPicture) return;
    engine::tweens::Scale(closedPicture->transform(), kPulseScale, 1.0f)
        ->SetRelative()
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetId("Chest");
}

void ChestButton::Open() {
    isOpen = true;
    RaceScreens::Haptic().Vibrate(50);
    if (closedPicture) {
        Tweens::Kill(closedPicture->transform());
        closedPicture->SetActive(false);
    }
    Show(chestGo, true);
    if (KeyPanelController::instance && KeyPanelController::instance->ChestAnim)
        KeyPanelController::instance->ChestAnim->SetTrigger("Open");
    StartCoroutine(Reveal());
}

void ChestButton::PayCoins() {
    coinPrize = DrawCoinPrize();
    if (CashCountText) CashCountText->text = std::to_string(coinPrize);
    GameManager::SetTotalCoin(GameManager::TotalCoin() + coinPrize);
}

void ChestButton::OpenChest() {
    // 1. An opened chest ignores presses.
    if (isOpen) return;
    KeyPanelController* room = KeyPanelController::instance;
    const int freeKeys = GameManager::ChestKeyinUI();
    if (freeKeys > 0) {
        // 2. A free key: always coins, so the car stays among the closed chests.
        Open();
        PayCoins();
        HideKeyIcon(KeyBase, freeKeys - 1);
        GameManager::SetChestKeyinUI(freeKeys - 1);
        if (freeKeys - 1 > 0) return;
        // The third free key: the car goes into one of the closed chests,
        // everything is peeked at, and more keys are offered.
        if (room) {
            room->DrawBestPrize();
            room->Peek();
        }
        Show(KeyBase, false);
        if (room) room->OfferMoreKeys();
        GameManager::SetChestPrizeKey(kKeysPerBatch);
        return;
    }
    // 3. Ad-granted keys only while a batch is being spent.
    const int prizeKeys = GameManager::ChestPrizeKey();
    if (!Triggerprize || prizeKeys <= 0) return;
    Open();
    if (isBestPrize) {
        // Owned and selected the moment it shows; leaving the room keeps it.
        const int car = KeyPanelController::carindex;
        GameManager::SetSelectedCarIndex(car);
        GameManager::SetCarOwned(car);
        if (LevelManager::instance) LevelManager::instance->PlayerSpawner();
    } else {
        PayCoins();
    }
    HideKeyIcon(KeyBase, prizeKeys - 1);
    GameManager::SetChestPrizeKey(prizeKeys - 1);
    if (prizeKeys - 1 > 0) return;
    // 4. The batch is used up: after the second one only continue remains.
    if (GameManager::OpenAllChest() > 1) {
        ShowFinal(OpenAllRw, kContinue, true);
        ShowFinal(OpenAllRw, kOpenAll, false);
        ShowFinal(OpenAllRw, kNoThanks, false);
        Show(KeyBase, false);
        return;
    }
    Triggerprize = false;
    if (room) room->Peek();
    Show(KeyBase, false);
    ShowFinal(OpenAllRw, kOpenAll, true);
    GameManager::SetChestPrizeKey(kKeysPerBatch);
}

void ChestButton::ShowPrizeBriefly(bool shown) {
    Show(chestGo, !shown);
    engine::GameObject* prize = PrizeObject();
    Show(prize, shown);
    if (!isBestPrize) {
        Show(imagefade, shown);
        if (CashCountText) CashCountText->gameObject()->SetActive(!shown);
    }
}

engine::Routine ChestButton::Reveal() {
    engine::GameObject* prize = PrizeObject();
    if (!prize) co_return;
    Show(prize, true);
    Show(imagefade, false);
    if (CashCountText) CashCountText->gameObject()->SetActive(true);
    prize->transform()->SetLocalScale({0, 0, 0});
    co_await engine::WaitForSeconds{kRevealDelaySeconds};
    Show(chestGo, false);
    engine::tweens::Scale(prize->transform(), 1.0f, kRevealSeconds)->SetEase(engine::Ease::OutBack);
    if (isBestPrize) co_return;
    if (CashPanel* cash = CashPanel::instance) {
        auto* from = prize->GetComponent<engine::RectTransform>();
        if (from) cash->SendImage(from->position(), kFlyingCoins);
        cash->CashTextAnimate(1.0f);
    }
}

// ---- KeyPanelController ---------------------------------------------------------------

int KeyPanelController::ChooseCar() {
    std::vector<int> open;
    for (int car = 0; car < kFirstCarsCount; ++car)
        if (!GameManager::IsCarOwned(car)) open.push_back(car);
    if (open.empty()) return kFallbackCar;
    return open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
}

void KeyPanelController::Awake() {
    instance = this;
    AdManager::SetRewardOperation(Ads::CHEST, [] {
        if (instance) instance->OpenAllButton();
    });
}

void KeyPanelController::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::CHEST);
}

void KeyPanelController::Start() {
    // 3. The car to be won, on the room's picture.
    carindex = ChooseCar();
    if (BestPrizeIcon) BestPrizeIcon->sprite = "BossSprites/Boss" + std::to_string(carindex);
    ShowCarModel(BestPrizeIcon, carindex);
    // A room the application closed on was never left: its keys stay banked
    // at three or more, and the victory screen opens the room only as the
    // count becomes 3, so it would never open again. It opens here instead,
    // over the start screen, with the count brought back to three.
    if (GameManager::ChestKey() >= kKeysPerBatch) {
        engine::Log::Info("GARAGE", "{} chest keys banked and the room never left: it opens now",
                          GameManager::ChestKey());
        GameManager::SetChestKey(kKeysPerBatch);
        Show(room, true);
    }
}

void KeyPanelController::Update() {
    // The open-all button asks for an ad: pressable only while one is ready.
    if (FinalButton && FinalButton->activeInHierarchy())
        if (engine::GameObject* openAll = Child(FinalButton, kOpenAll))
            if (auto* b = openAll->GetComponent<engine::Button>())
                b->interactable = AdManager::RewardedReadyNow();
}

ChestButton* KeyPanelController::DrawBestPrize() {
    std::vector<ChestButton*> a;
    for (ChestButton* c : chestButtons)
        if (c && !c->isOpen) a.push_back(c);
    if (a.empty()) return nullptr;
    const int n = static_cast<int>(a.size());
    for (int i = 0; i < n; ++i) {
        const int j = i == 0 ? 0 : engine::Random::Range(0, i);
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
    }
    ChestButton* best = a.back();
    best->isBestPrize = true;
    if (best->BestPrizeImage && BestPrizeIcon) best->BestPrizeImage->sprite = BestPrizeIcon->sprite;
    ShowCarModel(best->BestPrizeImage, carindex);
    return best;
}

void KeyPanelController::Peek() {
    StartCoroutine(PeekRoutine());
}

engine::Routine KeyPanelController::PeekRoutine() {
    std::vector<ChestButton*> closed;
    for (ChestButton* c : chestButtons)
        if (c && !c->isOpen) closed.push_back(c);
    for (ChestButton* c : closed) c->ShowPrizeBriefly(true);
    co_await engine::WaitForSeconds{kPeekSeconds};
    for (ChestButton* c : closed)
        if (!c->isOpen) c->ShowPrizeBriefly(false);
}

void KeyPanelController::OfferMoreKeys() {
    ShowFinal(FinalButton, kOpenAll, true);
    ShowFinal(FinalButton, kContinue, false);
    ShowFinal(FinalButton, kNoThanks, false);
    StartCoroutine(ShowNoThanksAfter(kNoThanksDelaySeconds));
}

engine::Routine KeyPanelController::ShowNoThanksAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Not over the continue button of a room that has spent its last batch.
    if (engine::GameObject* cont = Child(FinalButton, kContinue); cont && cont->activeSelf())
        co_return;
    ShowFinal(FinalButton, kNoThanks, true);
}

void KeyPanelController::WatchForChest() {
    outcome::AskRewarded(Ads::CHEST);
}

void KeyPanelController::OpenAllButton() {
    ChestButton::Triggerprize = true;
    GameManager::SetOpenAllChest(GameManager::OpenAllChest() + 1);
    ShowFinal(FinalButton, kOpenAll, false);
    Show(keyBase, true);
    if (keyBase)
        for (engine::Transform* icon : keyBase->transform()->children())
            icon->gameObject()->SetActive(true);
}

int KeyPanelController::CoinsWon() const {
    int coins = 0;
    for (const ChestButton* c : chestButtons)
        if (c) coins += c->coinPrize;
    return coins;
}

void KeyPanelController::Continue() {
    Leave();
}

void KeyPanelController::NoThanks() {
    Leave();
}

void KeyPanelController::Leave() {
    Show(room, false);
    for (const char* key : {"openAllChest", "chestKey", "chestPrizeKey", "chestKeyinUI"})
        engine::Store::DeleteKey(key);
    ChestKeyUI::ResetKeyCount();
    ChestButton::Triggerprize = false;
    if (CashPanel && MainCashPanel && CashPanel != MainCashPanel)
        MainCashPanel->text = CashPanel->text;
    // The coins the chests paid, not the whole gain since the race started
    // (the level reward has its own report).
    Orvex::Transaction("coin", GameManager::Level(), CoinsWon(), GameManager::TotalCoin(), "chest");
}

// The key row and the chest room in the real race scene: the room opens as
// the third key is banked, the free keys always find coins, the car is
// always among the chests still closed and always found after two ad
// batches, a skipped or failed ad grants nothing, and leaving the room clears
// every key counter. A profile left with three or more keys gets its room.
#include "garage/chest_room.h"

#include <gtest/gtest.h>

#include <set>

#include "../outcome/outcome_fixture.h"
#include "engine/math/random.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/chest_key_ui.h"
#include "race/race_screens.h"

namespace {

using outcome_test::OutcomeFixture;

class ChestRoomTest : public OutcomeFixture {
  protected:
    // Level 4 won with a key picked up, `banked` keys already in the profile
    // (level 3 would ask for a rating over it).
    void WinWithKey(int banked) {
        GameManager::SetChestKey(banked);
        // Level 4's try-this-car popup would sit over the room: this test wins
        // without racing, so the start screen's popup is still up.
        GameManager::SetTryThisCar(2);
        Load(4);
        ASSERT_NE(Player::instance, nullptr);
        Player::instance->TakeKey = true;
        CompletePanel::instance->CompleteWith(true, 0.0f);
        Step(1);
    }
    static KeyPanelController& Room() { return *KeyPanelController::instance; }
    static bool RoomShown() { return Room().room && Room().room->activeInHierarchy(); }
    static std::vector<ChestButton*> Closed() {
        std::vector<ChestButton*> out;
        for (ChestButton* c : Room().chestButtons)
            if (!c->isOpen) out.push_back(c);
        return out;
    }
    static engine::GameObject* Final(int child) {
        return Room().FinalButton->transform()->GetChild(child)->gameObject();
    }
    static bool FinalShown(int child) { return Final(child)->activeInHierarchy(); }
    // Presses the first closed chest through its button.
    void OpenNext() {
        std::vector<ChestButton*> closed = Closed();
        ASSERT_FALSE(closed.empty());
        ASSERT_TRUE(engine::EventSystem::Get().Tap(closed.front()->gameObject()).ok);
    }
    void WatchBatch(BKRewardedAdResult result) {
        ASSERT_TRUE(Tap("KeyPanelController.WatchForChest").ok);
        Step(1);
        AnswerAd(result);
    }
    static void ExpectKeysCleared() {
        for (const char* key : {"openAllChest", "chestKey", "chestPrizeKey", "chestKeyinUI"})
            EXPECT_FALSE(engine::Store::HasKey(key)) << key;
        EXPECT_EQ(ChestKeyUI::GetKeyCount(), 0);
        EXPECT_FALSE(ChestButton::Triggerprize);
    }
};

TEST_F(ChestRoomTest, OpensOnlyWhenTheThirdKeyIsBanked) {
    WinWithKey(1);
    EXPECT_EQ(GameManager::ChestKey(), 2);
    EXPECT_FALSE(RoomShown());
    WinWithKey(2);
    EXPECT_EQ(GameManager::ChestKey(), 3);
    EXPECT_TRUE(RoomShown());
    EXPECT_EQ(GameManager::ChestKeyinUI(), 3);
}

TEST_F(ChestRoomTest, TheCarIsOneOfCarsZeroToFiveNotOwnedElseCarFifteen) {
    struct Case {
        std::vector<int> owned;
        std::set<int> allowed;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5}, {15}},
        {{0, 1, 2, 4, 5}, {3}},
        {{0, 2, 4}, {1, 3, 5}},
        {{}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        engine::Store::DeleteAll();
        for (int car : c.owned) GameManager::SetCarOwned(car);
        std::set<int> seen;
        for (int seed = 0; seed < 60; ++seed) {
            engine::Random::InitState(seed);
            seen.insert(KeyPanelController::ChooseCar());
        }
        EXPECT_EQ(seen, c.allowed) << c.owned.size() << " cars owned";
    }
}

// The whole room, over seeds: coins only from the free keys, the car among
// the closed chests, two batches open all nine and so find the car.
TEST_F(ChestRoomTest, FreeKeysPayCoinsAndTwoBatchesAlwaysFindTheCar) {
    for (int seed : {1, 2, 3, 7, 11, 42}) {
        SCOPED_TRACE(seed);
        WinWithKey(2);
        engine::Random::InitState(seed);
        ASSERT_TRUE(RoomShown());
        const int car = KeyPanelController::carindex;
        ASSERT_FALSE(GameManager::IsCarOwned(car));
        const int coinsBefore = GameManager::TotalCoin();
        for (int i = 0; i < 3; ++i) OpenNext();
        int paid = 0;
        for (ChestButton* c : Room().chestButtons) {
            if (!c->isOpen) continue;
            EXPECT_FALSE(c->isBestPrize);
            EXPECT_EQ(c->coinPrize % 10, 0);
            EXPECT_GE(c->coinPrize, 30);
            EXPECT_LE(c->coinPrize, 70);
            paid += c->coinPrize;
        }
        EXPECT_EQ(GameManager::TotalCoin(), coinsBefore + paid);
        int best = 0;
        for (ChestButton* c : Closed()) best += c->isBestPrize;
        EXPECT_EQ(best, 1);
        EXPECT_TRUE(FinalShown(0));
        EXPECT_FALSE(FinalShown(2)) << "no thanks is held back";
        StepSeconds(1.6f);
        EXPECT_TRUE(FinalShown(2));

        WatchBatch(BKRewardedAdResult::Finished);
        for (int i = 0; i < 3; ++i) OpenNext();
        EXPECT_FALSE(ChestButton::Triggerprize) << "the first batch is spent";
        EXPECT_TRUE(FinalShown(0));
        WatchBatch(BKRewardedAdResult::Finished);
        for (int i = 0; i < 3; ++i) OpenNext();
        EXPECT_TRUE(Closed().empty());
        EXPECT_TRUE(FinalShown(1)) << "only continue after the second batch";
        EXPECT_FALSE(FinalShown(0));
        EXPECT_FALSE(FinalShown(2));
        EXPECT_TRUE(GameManager::IsCarOwned(car));
        EXPECT_EQ(GameManager::SelectedCarIndex(), car);

        const int won = Room().CoinsWon();
        outcome_test::Drain();
        ASSERT_TRUE(Tap("KeyPanelController.Continue").ok);
        EXPECT_FALSE(RoomShown());
        ExpectKeysCleared();
        const auto records = outcome_test::Drain();
        const auto t = outcome_test::Find(records, "transaction", "chest");
        ASSERT_FALSE(t.is_null());
        EXPECT_EQ(t["amount"], won);
        EXPECT_EQ(t["finalAmount"], GameManager::TotalCoin());
        // The car stays won.
        EXPECT_TRUE(GameManager::IsCarOwned(car));
        engine::Store::DeleteAll();
    }
}

TEST_F(ChestRoomTest, SkippedOrFailedAdsGrantNoKeys) {
    for (BKRewardedAdResult result : {BKRewardedAdResult::Skipped, BKRewardedAdResult::Failed}) {
        WinWithKey(2);
        for (int i = 0; i < 3; ++i) OpenNext();
        const int coins = GameManager::TotalCoin();
        WatchBatch(result);
        EXPECT_FALSE(ChestButton::Triggerprize);
        EXPECT_EQ(GameManager::OpenAllChest(), 0);
        EXPECT_FALSE(Room().keyBase->activeInHierarchy());
        OpenNext();  // no key of either kind: nothing opens
        EXPECT_EQ(Closed().size(), 6u);
        EXPECT_EQ(GameManager::TotalCoin(), coins);
        StepSeconds(1.6f);
        ASSERT_TRUE(Tap("KeyPanelController.NoThanks").ok);
        ExpectKeysCleared();
    }
}

TEST_F(ChestRoomTest, TheKeyRowCountsEveryPickupButOnlyAWinBanksIt) {
    GameManager::SetChestKey(1);
    Load(4);
    StartRace();
    RaceScreens::ChestKeys().StartKey();
    EXPECT_EQ(ChestKeyUI::GetKeyCount(), 1);
    ChestKeyUI& row = *ChestKeyUI::instance;
    EXPECT_TRUE(row.isTakeKey);
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(row.fills[0]->color.a, 1.0f) << "the banked key";
    EXPECT_FLOAT_EQ(row.fills[1]->color.a, 1.0f) << "the new key faded in";
    EXPECT_FLOAT_EQ(row.fills[2]->color.a, 0.0f);
    EXPECT_FLOAT_EQ(row.canvasGroup->alpha, 1.0f);
    EXPECT_EQ(row.rectTransform->anchoredPosition().x, row.initialPos.x);
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(row.canvasGroup->alpha, 0.0f) << "the row fades after two seconds";

    // Lost: nothing banked, the count stays.
    Player::instance->TakeKey = true;
    CompletePanel::instance->CompleteWith(false, 0.0f);
    Step(1);
    EXPECT_EQ(GameManager::ChestKey(), 1);
    EXPECT_EQ(ChestKeyUI::GetKeyCount(), 1);
    // IncrementKey counts a pending pickup once.
    EXPECT_FALSE(row.IncrementKey());
    EXPECT_EQ(ChestKeyUI::GetKeyCount(), 2);
    EXPECT_TRUE(ChestKeyUI::IsCurrentFullKey());
    EXPECT_FALSE(row.IncrementKey());
    EXPECT_EQ(ChestKeyUI::GetKeyCount(), 2);
}

TEST_F(ChestRoomTest, AProfileLeftWithThreeOrMoreKeysGetsItsRoomOnTheNextLoad) {
    GameManager::SetChestKey(5);
    Load(4);
    Step(1);
    EXPECT_TRUE(RoomShown());
    EXPECT_EQ(GameManager::ChestKey(), 3);
    for (int i = 0; i < 3; ++i) OpenNext();
    StepSeconds(1.6f);
    ASSERT_TRUE(Tap("KeyPanelController.NoThanks").ok);
    ExpectKeysCleared();
    Load(4);
    Step(1);
    EXPECT_FALSE(RoomShown());
    // The next three wins open the next room as usual.
    WinWithKey(2);
    EXPECT_TRUE(RoomShown());
}

}  // namespace

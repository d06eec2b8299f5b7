// The gift box on the start screen: pressable only with an ad ready, a
// watched ad offers 80..149 coins, collecting pays them once and brings the
// box back; a skipped or failed ad grants nothing and the box stays.
#include "garage/gift_box.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../outcome/outcome_fixture.h"
#include "engine/math/random.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace {

using outcome_test::OutcomeFixture;

TEST(GiftBoxReward, IsNeverBelow80NorAbove149AndReachesBothEnds) {
    engine::Random::InitState(5);
    int low = 1000, high = 0;
    for (int i = 0; i < 5000; ++i) {
        const int r = GiftBox::DrawReward();
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_EQ(low, 80);
    EXPECT_EQ(high, 149);
}

class GiftBoxTest : public OutcomeFixture {
  protected:
    GiftBox& Open(int level = 3) {
        Load(level);
        Step(2);
        EXPECT_NE(GiftBox::instance, nullptr);
        return *GiftBox::instance;
    }
    static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
};

TEST_F(GiftBoxTest, AWatchedAdPaysTheDrawnAmountOnceOnCollect) {
    GameManager::SetTotalCoin(500);
    GiftBox& gift = Open();
    ASSERT_TRUE(Shown(gift.Box));
    EXPECT_TRUE(gift.Giftbox->interactable);
    // An icon its own screen keeps hidden stays hidden after the popup.
    engine::GameObject* hiddenIcon = gift.OtherIcons.empty() ? nullptr : gift.OtherIcons.back();
    if (hiddenIcon) hiddenIcon->SetActive(false);
    outcome_test::Drain();
    ASSERT_TRUE(Tap("GiftBox.WatchAdHandleEvent").ok);
    Step(1);
    AnswerAd(BKRewardedAdResult::Finished);
    ASSERT_TRUE(Shown(gift.Popup));
    EXPECT_TRUE(Shown(gift.BG));
    EXPECT_FALSE(Shown(gift.Box));
    const int amount = gift.watchAdGainCash;
    EXPECT_GE(amount, 80);
    EXPECT_LE(amount, 149);
    EXPECT_EQ(gift.watchAdGainCashText->text, "+" + std::to_string(amount));
    for (engine::GameObject* icon : gift.OtherIcons) EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(GameManager::TotalCoin(), 500) << "paid on collect, not before";

    ASSERT_TRUE(Tap("GiftBox.PopUp").ok);
    EXPECT_EQ(GameManager::TotalCoin(), 500 + amount);
    EXPECT_FALSE(Shown(gift.Popup));
    EXPECT_TRUE(Shown(gift.Box));
    if (hiddenIcon) {
        EXPECT_FALSE(hiddenIcon->activeSelf());
    }
    const auto records = outcome_test::Drain();
    EXPECT_FALSE(outcome_test::Find(records, "event", "rw_giftbox_tapped").is_null());
    EXPECT_FALSE(outcome_test::Find(records, "event", "rw_giftbox_completed").is_null());
    const auto t = outcome_test::Find(records, "transaction", "giftBox");
    ASSERT_FALSE(t.is_null());
    EXPECT_EQ(t["amount"], amount);
    // The coins fly to the counter, which counts up to the balance.
    StepSeconds(2.5f);
    EXPECT_EQ(CashPanel::instance->ShownCoins(), 500 + amount);
    // The box can be used again at once.
    EXPECT_TRUE(gift.Giftbox->interactable);
}

TEST_F(GiftBoxTest, SkippedOrFailedAdsGrantNothing) {
    for (BKRewardedAdResult result : {BKRewardedAdResult::Skipped, BKRewardedAdResult::Failed}) {
        GameManager::SetTotalCoin(100);
        GiftBox& gift = Open();
        ASSERT_TRUE(Tap("GiftBox.WatchAdHandleEvent").ok);
        Step(1);
        AnswerAd(result);
        EXPECT_FALSE(Shown(gift.Popup));
        EXPECT_TRUE(Shown(gift.Box));
        EXPECT_EQ(GameManager::TotalCoin(), 100);
    }
}

TEST_F(GiftBoxTest, PressableOnlyOnceAnAdIsReadyAndHiddenWhenSwitchedOff) {
    BKAdvertisementManager::Instance().SetFill(false, true, true);
    GiftBox& gift = Open();
    EXPECT_FALSE(gift.Giftbox->interactable);
    BKAdvertisementManager::Instance().SetFill(true, true, true);
    Step(3);
    EXPECT_TRUE(gift.Giftbox->interactable);

    Remote(R"({"giftbox_activation_on": false})");
    GiftBox& off = Open();
    EXPECT_FALSE(Shown(off.Box));
}

}  // namespace

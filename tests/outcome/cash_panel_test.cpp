#include "outcome/cash_panel.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "outcome_fixture.h"
#include "publisher/orvex.h"
#include "publisher/outbox_json.h"

namespace outcome_test {
namespace {

class CashPanelTest : public OutcomeFixture {};

TEST_F(CashPanelTest, SetCoinKeepsTheRewardWithin50And2999) {
    struct Case {
        int coin, credited;
    } cases[] = {
        {30, 50},      // too small a reward is raised
        {50, 50},      // the lower bound itself
        {-20, 50},     // a negative amount still pays the minimum
        {1234, 1234},  // inside the range unchanged
        {2999, 2999},  // the upper bound itself
        {5000, 2999},  // too large a reward is cut
    };
    for (const Case& c : cases) {
        GameManager::SetTotalCoin(1000);
        CashPanel::SetCoin(c.coin);
        EXPECT_EQ(CashPanel::levelMoney, c.credited) << c.coin;
        EXPECT_EQ(GameManager::TotalCoin(), 1000 + c.credited) << c.coin;
    }
}

// The scene links the panel as the race's coin counter: the player car's
// reward is credited by it and reported once as "levelend".
TEST_F(CashPanelTest, TheLevelRewardIsCreditedByThePanel) {
    Load(3);
    Orvex::DrainRecorded();
    Player::CreditLevelReward(5000);
    EXPECT_EQ(CashPanel::levelMoney, 2999);
    EXPECT_EQ(GameManager::TotalCoin(), 2999);
    int transactions = 0;
    for (const OutboxRecord& r : Orvex::DrainRecorded())
        if (r.kind == "transaction") {
            ++transactions;
            EXPECT_EQ(ToAutomationJson(r)["source"], "levelend");
            EXPECT_EQ(ToAutomationJson(r)["amount"], 2999);
        }
    EXPECT_EQ(transactions, 1);
}

TEST_F(CashPanelTest, TheCounterCountsFromWhatItShowsToTheBalance) {
    GameManager::SetTotalCoin(400);
    Load(3);
    StepSeconds(0.5f);  // the first frame's count-up
    CashPanel& cash = *CashPanel::instance;
    EXPECT_EQ(cash.cashText->text, "400");

    GameManager::SetTotalCoin(1400);
    cash.CashTextAnimate(1.0f);
    StepSeconds(0.25f);
    const int midway = cash.ShownCoins();
    EXPECT_GT(midway, 400);
    EXPECT_LT(midway, 1400);
    EXPECT_GT(cash.cashText->transform()->localScale().x, 1.15f);  // the pulse
    StepSeconds(0.8f);
    EXPECT_EQ(cash.cashText->text, "1400");
    EXPECT_FLOAT_EQ(cash.cashText->transform()->localScale().x, 1.0f);

    // A second call while one runs continues from the number on screen.
    GameManager::SetTotalCoin(2000);
    cash.CashTextAnimate(1.0f);
    StepSeconds(0.5f);
    GameManager::SetTotalCoin(1000);
    cash.CashTextAnimate(0.5f);
    StepSeconds(0.6f);
    EXPECT_EQ(cash.cashText->text, "1000");
}

TEST_F(CashPanelTest, SentCoinsFlyToTheCounterAndAreGone) {
    Load(3);
    StepSeconds(0.5f);
    CashPanel& cash = *CashPanel::instance;
    const int childrenBefore = cash.transform()->childCount();
    GameManager::SetTotalCoin(300);
    cash.SendImage({540, 960}, 12);
    EXPECT_EQ(cash.transform()->childCount(), childrenBefore + 12);
    StepSeconds(0.5f);
    EXPECT_EQ(cash.transform()->childCount(), childrenBefore + 12);
    // 1 s out, at most 0.5 s in, then each landing restarts the 1 s count-up.
    StepSeconds(1.1f);
    EXPECT_EQ(cash.transform()->childCount(), childrenBefore);
    StepSeconds(1.1f);
    EXPECT_EQ(cash.cashText->text, "300");
}

}  // namespace
}  // namespace outcome_test

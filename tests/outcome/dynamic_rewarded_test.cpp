#include "outcome/dynamic_rewarded.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "outcome_fixture.h"

namespace outcome_test {
namespace {

TEST(DynamicRewardedZones, ThePointerPositionGivesTheMultiplier) {
    struct Case {
        float x;
        int multiplier;  // 9: the previous value stays
    } cases[] = {
        // clang-format off
        {125.0f, 5},
        {70.01f, 5},
        {70.0f, 4},
        {0.0f, 4},
        {-1.99f, 4},
        {-2.0f, 9},     // the one point between the x3 and x4 zones
        {-2.01f, 3},
        {-72.0f, 3},
        {-72.01f, 2},
        {-125.0f, 2},
        {125.01f, 9},   // past the ends
        {-125.01f, 9},
        // clang-format on
    };
    for (const Case& c : cases)
        EXPECT_EQ(DynamicRewarded::MultiplierAt(c.x, 9), c.multiplier) << c.x;
}

class DynamicRewardedTest : public OutcomeFixture {
  protected:
    // Level 5 is the first bar level with the defaults (start 4, every 5th level).
    DynamicRewarded& OpenBar(int reward) {
        OpenScreen(5, true, reward);
        EXPECT_TRUE(CompletePanel::instance->multiplierBarLevel());
        EXPECT_TRUE(Shown(CompletePanel::Element::MultiplierBar));
        EXPECT_FALSE(Shown(CompletePanel::Element::TripleButton));
        return *DynamicRewarded::Instance;
    }
    static float PointerX() { return DynamicRewarded::Instance->indicator->anchoredPosition().x; }
};

TEST_F(DynamicRewardedTest, TheAmountFollowsThePointerOverEveryZone) {
    DynamicRewarded& bar = OpenBar(100);
    std::set<int> seen;
    float lo = 0, hi = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Step(1);
        // Update reads the pointer before the tweens move it on in the same frame.
        seen.insert(bar.multiplierIndex);
        EXPECT_EQ(bar.multiplieReward->text, std::to_string(100 * bar.multiplierIndex));
        lo = std::min(lo, PointerX());
        hi = std::max(hi, PointerX());
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    EXPECT_NEAR(lo, -125.0f, 1.0f);
    EXPECT_NEAR(hi, 125.0f, 1.0f);
}

// Stopped in the x2 zone, the ad pays the reward once more.
TEST_F(DynamicRewardedTest, TheWatchButtonFreezesTheBarAndPaysItsMultiple) {
    GameManager::SetTotalCoin(0);
    OpenBar(70);
    for (int i = 0; i < 240 && PointerX() > -95.0f; ++i) Step(1);
    ASSERT_LE(PointerX(), -95.0f);
    Orvex::DrainRecorded();
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassVictoryHandleEvent", 1));
    const float frozenAt = PointerX();
    StepSeconds(0.5f);
    EXPECT_EQ(PointerX(), frozenAt);
    EXPECT_EQ(DynamicRewarded::Instance->multiplierIndex, 2);
    ASSERT_TRUE(AdOnScreen());
    AnswerAd(BKRewardedAdResult::Finished);
    EXPECT_EQ(GameManager::TotalCoin(), 70 + 70);
    const auto records = Drain();
    const auto tapped = Find(records, "event", "dynamic_bar_ads_");
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(tapped["params"]["dynamicindex"], 2);
    EXPECT_NE(Find(records, "transaction", "levelend_dynamicrewarded"), nullptr);
}

TEST_F(DynamicRewardedTest, TheBarPaysItsMultiplierTimesTheRewardInAll) {
    GameManager::SetTotalCoin(0);
    OpenBar(300);
    for (int i = 0; i < 240 && PointerX() < 100.0f; ++i) Step(1);
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassVictoryHandleEvent", 1));
    EXPECT_EQ(DynamicRewarded::Instance->multiplierIndex, 5);
    AnswerAd(BKRewardedAdResult::Finished);
    EXPECT_EQ(GameManager::TotalCoin(), 5 * 300);
}

// At x5 a reward of 1000 would be 5000, but the extra is clamped to 2999.
TEST_F(DynamicRewardedTest, TheBarShowsWhatItPays) {
    GameManager::SetTotalCoin(0);
    DynamicRewarded& bar = OpenBar(1000);
    for (int i = 0; i < 240 && PointerX() < 100.0f; ++i) Step(1);
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassVictoryHandleEvent", 1));
    ASSERT_EQ(bar.multiplierIndex, 5);
    EXPECT_EQ(bar.multiplieReward->text, "3999");
    AnswerAd(BKRewardedAdResult::Finished);
    EXPECT_EQ(GameManager::TotalCoin(), 3999);
}

// Once paid, the bar's watch button is done for the race, and so is any
// later ad result for the same claim.
TEST_F(DynamicRewardedTest, TheBarPaysOncePerRace) {
    GameManager::SetTotalCoin(0);
    OpenBar(128);
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassVictoryHandleEvent", 1));
    AnswerAd(BKRewardedAdResult::Finished);
    const int paid = GameManager::TotalCoin();
    ASSERT_GT(paid, 128);
    Step(1);
    EXPECT_FALSE(DynamicRewarded::Instance->rewardedButton->IsInteractable());
    engine::UiLookup watch = engine::HandlerTargets::Find(
        "CompletePanel.LevelPassVictoryHandleEvent", engine::HandlerArg{1});
    ASSERT_TRUE(watch);
    EXPECT_FALSE(engine::EventSystem::Get().Tap(watch.object).ok);
    CompletePanel::instance->CompleteRewardTrigger(true);
    EXPECT_EQ(GameManager::TotalCoin(), paid);
    StepSeconds(1.2f);
    EXPECT_EQ(GameManager::TotalCoin(), paid);
}

TEST_F(DynamicRewardedTest, TheNextButtonAlsoFreezesTheBar) {
    GameManager::SetTotalCoin(0);
    OpenBar(100);
    StepSeconds(0.3f);
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassVictoryHandleEvent", 0));
    const float frozenAt = PointerX();
    StepSeconds(0.5f);
    EXPECT_EQ(PointerX(), frozenAt);
    EXPECT_EQ(GameManager::TotalCoin(), 100);
}

}  // namespace
}  // namespace outcome_test

#include "services/rewarded_ad_gate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../outcome/outcome_fixture.h"
#include "engine/ui/button.h"
#include "garage/upgrade_panel.h"

namespace {

using engine::HandlerArg;
using engine::HandlerTargets;

class RewardedAdGateTest : public outcome_test::OutcomeFixture {
  protected:
    static void Fill(bool rewarded) {
        BKAdvertisementManager::Instance().SetFill(rewarded, std::nullopt, std::nullopt);
    }
    static bool Interactable(const char* path) {
        engine::GameObject* go = At(path);
        EXPECT_NE(go, nullptr) << path;
        auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
        return button && button->IsInteractable();
    }
    // The tap's answer; a control that refuses says why.
    static engine::UiResult TapWatch(const char* handler, int arg) {
        engine::UiLookup target = HandlerTargets::Find(handler, HandlerArg{arg});
        if (!target) return engine::UiResult::Fail(target.error);
        return engine::EventSystem::Get().Tap(target.object);
    }
    static bool Tapped(const std::string& event) {
        return outcome_test::Find(outcome_test::Drain(), "event", event) != nullptr;
    }
};

// Every control of the race scene that asks for a rewarded ad carries the
// gate, and none of the plain choices beside them does.
TEST_F(RewardedAdGateTest, EveryWatchAdControlOfTheRaceSceneIsGated) {
    struct Row {
        const char* handler;
        std::optional<int> arg;
        bool asksForAd;
    };
    const Row rows[] = {
        {"ExplodePanel.ExplodePanelContinueHandleEvent", std::nullopt, true},
        {"CompletePanel.LevelPassVictoryHandleEvent", 1, true},  // triple and the bar's watch
        {"CompletePanel.LevelPassFailHandleEvent", 1, true},     // speed-up retry
        {"CompletePanel.Skiplevel", std::nullopt, true},
        {"GameplayNitroPanel.NitroFillerHandleEvent", std::nullopt, true},
        {"UpgradePanel.HandleEventClickEngineUpgrade", std::nullopt, true},
        {"UpgradePanel.HandleEventClickTransmissionUpgrade", std::nullopt, true},
        {"UpgradePanel.HandleEventClickCoolerUpgrade", std::nullopt, true},
        {"UpgradePanel.HandleEventClickBrakeUpgrade", std::nullopt, true},
        {"UpgradePanel.HandleEventClickAccelerationUpgrade", std::nullopt, true},
        {"UpgradePanel.HandleEventClickSpeedOfGearUpgrade", std::nullopt, true},
        {"UpgradePanel.HandleEventClickNitroUpgrade", std::nullopt, true},
        {"ExplodePanel.ExplodePanelNoThanksHandleEvent", std::nullopt, false},
        {"CompletePanel.LevelPassVictoryHandleEvent", 0, false},
        {"CompletePanel.LevelPassFailHandleEvent", 0, false},
        {"PlayArea.LevelStarter", std::nullopt, false},
    };
    Load(5);
    int watchButtons = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.handler) + (row.arg ? " " + std::to_string(*row.arg) : ""));
        const auto matches = HandlerTargets::FindAll(
            row.handler, row.arg ? std::optional<HandlerArg>(HandlerArg{*row.arg}) : std::nullopt);
        ASSERT_FALSE(matches.empty());
        for (const auto& m : matches) {
            EXPECT_EQ(m.object->GetComponent<RewardedAdGate>() != nullptr, row.asksForAd)
                << m.object->name;
            if (row.handler == std::string("CompletePanel.LevelPassVictoryHandleEvent") &&
                row.asksForAd)
                ++watchButtons;
        }
    }
    EXPECT_EQ(watchButtons, 2);
}

// The reported case: no fill, and the tripled reward is not on offer; the
// plain choice is. Fill comes back, and so does the button, from the next frame.
TEST_F(RewardedAdGateTest, AWatchAdButtonIsUsableExactlyWhileAnAdIsReady) {
    Fill(false);
    OpenScreen(3, true);
    ASSERT_TRUE(Shown(CompletePanel::Element::TripleButton));
    Orvex::DrainRecorded();
    EXPECT_FALSE(Interactable("Canvas/CompletePanel/TripleButton"));
    const engine::UiResult refused = TapWatch("CompletePanel.LevelPassVictoryHandleEvent", 1);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("not interactable"), std::string::npos) << refused.error;
    EXPECT_FALSE(Tapped("rw_CLAIMX3_tapped"));
    EXPECT_TRUE(Interactable("Canvas/CompletePanel/NextButton"));

    Fill(true);
    Step(1);
    EXPECT_TRUE(Interactable("Canvas/CompletePanel/TripleButton"));
    Fill(false);
    Step(1);
    EXPECT_FALSE(Interactable("Canvas/CompletePanel/TripleButton"));
    Fill(true);
    Step(1);
    EXPECT_TRUE(TapWatch("CompletePanel.LevelPassVictoryHandleEvent", 1).ok);
    EXPECT_TRUE(Tapped("rw_CLAIMX3_tapped"));
    EXPECT_TRUE(AdOnScreen());
}

// An upgrade tile pays with coins until it turns into an ad offer; only the
// offer waits for an ad.
TEST_F(RewardedAdGateTest, AnUpgradeTileWaitsForAnAdOnlyWhileItOffersOne) {
    GameManager::SetTotalCoin(100000);
    Load(3);
    Step(60);  // the tiles have shown and settled
    Fill(false);
    Step(1);
    engine::Button* tile =
        UpgradePanel::instance->upgradeButtons[static_cast<int>(UpgradeKind::Engine)];
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->gameObject()->activeInHierarchy());
    EXPECT_TRUE(tile->IsInteractable());
    UpgradePanel::instance->isEngineFuncAds = true;
    Step(1);
    EXPECT_FALSE(tile->IsInteractable());
    Fill(true);
    Step(1);
    EXPECT_TRUE(tile->IsInteractable());
}

}  // namespace

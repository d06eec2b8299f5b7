#pragma once
// The real race scene with its upgrade panel, an ad facade, and helpers to
// read a tile's captions and find the reports a press sent.
#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "garage/upgrade_panel.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/outbox_json.h"
#include "services/ad_manager.h"

namespace garage_test {

class UpgradeFixture : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        BKAdvertisementManager::Instance().Reset();
    }
    void TearDown() override {
        BKAdvertisementManager::Instance().Reset();
        RaceFixture::TearDown();
    }

    // Loads `level` with `coins`, adds an ad facade, and lets the panel's first frame run.
    UpgradePanel& LoadWith(int level, int coins) {
        GameManager::SetTotalCoin(coins);
        Load(level);
        ads = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
        Step(1);
        EXPECT_NE(UpgradePanel::instance, nullptr);
        Orvex::DrainRecorded();
        return *UpgradePanel::instance;
    }

    static UpgradePanel& Panel() { return *UpgradePanel::instance; }
    static int K(UpgradeKind kind) { return static_cast<int>(kind); }
    static std::string LevelText(UpgradeKind kind) {
        return Panel().upgradeLevlTexts[K(kind)]->text;
    }
    static std::string CostText(UpgradeKind kind) {
        return Panel().upgradeCostTexts[K(kind)]->text;
    }
    static const engine::Image& CostIcon(UpgradeKind kind) {
        return *Panel().upgradeCostImages[K(kind)];
    }
    static bool Interactable(UpgradeKind kind) {
        return Panel().upgradeButtons[K(kind)]->interactable;
    }
    static bool Shown(UpgradeKind kind) { return Panel().TileObject(kind)->activeInHierarchy(); }

    // A watched rewarded ad, answered as the ad provider does.
    void FinishAd() { ads->RewardedAdResultCallback(BKRewardedAdResult::Finished); }

    // The records of that kind ("event", "transaction") in the automation form.
    static std::vector<nlohmann::ordered_json> Records(const std::vector<OutboxRecord>& all,
                                                       const std::string& kind) {
        std::vector<nlohmann::ordered_json> out;
        for (const OutboxRecord& r : all)
            if (r.kind == kind) out.push_back(ToAutomationJson(r));
        return out;
    }
    static bool HasEvent(const std::vector<OutboxRecord>& all, const std::string& name) {
        for (const OutboxRecord& r : all)
            if (r.kind == "event" && r.name == name) return true;
        return false;
    }

    AdManager* ads = nullptr;
};

}  // namespace garage_test

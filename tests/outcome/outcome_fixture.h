#pragma once
// The real race scene with its level-end screens, a house-ad client that
// waits for each rewarded ad's answer, and helpers to open the screens and
// answer the ads.
#include <gtest/gtest.h>

#include <string>

#include "../race/race_driver.h"
#include "../race/race_fixture.h"
#include "engine/ui/ui_path.h"
#include "outcome/cash_panel.h"
#include "outcome/complete_panel.h"
#include "outcome/explode_panel.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/outbox_json.h"
#include "race/player.h"
#include "race/race_modes.h"

namespace outcome_test {

class OutcomeFixture : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        BKAdvertisementManager::Instance().Reset();
        BKAdvertisementManager::Instance().SetFill(true, true, true);
        BKAdvertisementManager::Instance().SetAwaitAnswers(true);
    }
    void TearDown() override {
        BKAdvertisementManager::Instance().Reset();
        RaceFixture::TearDown();
    }

    // The rewarded ad on screen ends with `result`; its answer arrives a frame later.
    void AnswerAd(BKRewardedAdResult result) {
        ASSERT_EQ(BKAdvertisementManager::Instance().Answer(result), "");
        Step(2);
    }
    bool AdOnScreen() const {
        return BKAdvertisementManager::Instance().state().showing == HouseAdKind::Rewarded;
    }

    // Loads `level`, credits `reward` as the finish would, and opens the screen at once.
    CompletePanel& OpenScreen(int level, bool victory, int reward = 100) {
        Load(level);
        if (victory) CashPanel::SetCoin(reward);
        CompletePanel::instance->CompleteWith(victory, 0.0f);
        Step(1);
        return *CompletePanel::instance;
    }

    bool Shown(CompletePanel::Element e) const {
        engine::GameObject* go = CompletePanel::instance->element(e);
        return go && go->activeInHierarchy();
    }
    static engine::GameObject* At(const char* path) { return engine::UiPath::Resolve(path).object; }

    // Starts the loaded race with the start button and waits until it runs.
    void StartRace() {
        // A level that asks for a rating covers the start button: "later" first, as a player.
        if (Tap("RateUSController.ButtonRateUsLaterClickHandler").ok) StepSeconds(1.1f);
        ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
        for (int i = 0; i < 600 && LevelManager::gameState != GameState::Normal; ++i) Step(1);
        ASSERT_EQ(LevelManager::gameState, GameState::Normal);
    }
    // Taps the one active control bound to `handler` with argument `arg`.
    bool TapArg(const char* handler, int arg) {
        engine::UiLookup target = engine::HandlerTargets::Find(handler, engine::HandlerArg{arg});
        if (!target) {
            ADD_FAILURE() << target.error;
            return false;
        }
        engine::UiResult r = engine::EventSystem::Get().Tap(target.object);
        if (!r.ok) ADD_FAILURE() << r.error;
        return r.ok;
    }
    // The scene reload a choice asked for has happened and the next level is built.
    void FinishReload() {
        Step(1);
        Step(1);
    }
};

}  // namespace outcome_test

namespace outcome_test {

// The recorded analytics since the last drain, in the automation form.
inline std::vector<nlohmann::ordered_json> Drain() {
    std::vector<nlohmann::ordered_json> out;
    for (const OutboxRecord& r : Orvex::DrainRecorded()) out.push_back(ToAutomationJson(r));
    return out;
}

// The first record of `kind` named `name` (or with transaction source `name`), or null.
inline nlohmann::ordered_json Find(const std::vector<nlohmann::ordered_json>& records,
                                   const std::string& kind, const std::string& name) {
    for (const auto& r : records)
        if (r.value("kind", "") == kind &&
            (r.value("name", "") == name || r.value("source", "") == name))
            return r;
    return nullptr;
}

}  // namespace outcome_test

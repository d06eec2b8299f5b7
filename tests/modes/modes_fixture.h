#pragma once
// The real race scene with the side modes, the ad client answering on
// command, and small readers of the UI by path.
#include <algorithm>
#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "content/level_asset_create.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_path.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/outbox.h"
#include "race/player.h"
#include "race/race_automation.h"
#include "race/vehicle.h"

namespace modes_test {

// A between-levels offer as its tests see it: the drag race's and the bonus
// level's follow the same open, decline and ad rules.
struct OfferUnderTest {
    const char* popup;           // "Canvas/DragModePopup"
    const char* nothank;         // its decline button
    const char* watchHandler;    // asks for the ad
    const char* declineHandler;  // no thanks
    const char* tappedEvent;     // the ad facade's, on asking
    const char* grantedEvent;    // the offer's, on the reward
    const char* declinedEvent;
    bool* modeFlag;  // the mode the reward switches on
    // The road list the scene reloaded by the reward builds from.
    std::vector<content::RoadPiece> content::LevelAssetCreate::*roads;
};

class ModesFixture : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        client.Reset();
        client.SetFill(true, true, true);
        client.SetAwaitAnswers(true);
    }
    void TearDown() override {
        client.Reset();
        RaceFixture::TearDown();
    }

    static engine::GameObject* At(const std::string& path) {
        return engine::UiPath::Resolve(path).object;
    }
    static bool ShownAt(const std::string& path) {
        engine::GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        engine::GameObject* go = At(path);
        engine::Text* text = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text : "<none>";
    }
    // The names of the analytics events since the last call.
    static std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const OutboxRecord& r : Orvex::DrainRecorded())
            names.push_back(r.kind == "event" ? r.name : r.kind);
        return names;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    engine::UiResult TapArg(const char* handler, int arg) {
        engine::UiLookup target = engine::HandlerTargets::Find(handler, engine::HandlerArg{arg});
        if (!target) return engine::UiResult::Fail(target.error);
        return engine::EventSystem::Get().Tap(target.object);
    }

    // A tap that reloads the scene, then the new scene's first frames.
    void TapAndReload(const char* handler) {
        ASSERT_TRUE(Tap(handler).ok) << handler;
        Step(2);
    }

    // As a player drives the gear gate: first gear, then up one slot each
    // time the green zone lights, until the race is decided.
    void DriveInTheGreen(float timeoutSeconds) {
        int requested = 0;
        double settleUntil = -1.0;
        for (int frame = 0; frame < static_cast<int>(timeoutSeconds * 60); ++frame) {
            const GameState s = LevelManager::gameState;
            if (s == GameState::Victory || s == GameState::Failed) return;
            const double now = world.time().time;
            Player* p = Player::instance;
            ASSERT_NE(p, nullptr);
            if (s == GameState::Normal && now >= settleUntil) {
                if (p->vehicle->currentGear == 0 && !p->vehicle->changinGearsAuto) requested = 0;
                const bool lit = ShownAt("Canvas/GearPanel/GaugeArea/RevCounter/Gauge/ZoneLight");
                if (requested == 0 || (lit && requested < Player::TopGear())) {
                    ASSERT_TRUE(TapArg("ShiftSlot", requested + 1).ok) << "slot " << requested + 1;
                    ++requested;
                    settleUntil = now + 0.3;
                }
            }
            Step(1);
        }
    }

    // The offer is up: its decline button comes a second later and ends it.
    void ExpectTheDeclineHeldBackThenEndingTheOffer(const OfferUnderTest& offer) {
        ASSERT_TRUE(ShownAt(offer.popup));
        EXPECT_FALSE(ShownAt(offer.nothank));
        StepSeconds(1.1f);
        ASSERT_TRUE(ShownAt(offer.nothank));
        Orvex::DrainRecorded();
        ASSERT_TRUE(Tap(offer.declineHandler).ok);
        EXPECT_FALSE(ShownAt(offer.popup));
        EXPECT_FALSE(*offer.modeFlag);
        EXPECT_TRUE(Has(Events(), offer.declinedEvent));
    }

    // The offer is up: its ad, answered with `result`, starts the mode once
    // when finished; skipped or failed it grants nothing and leaves the offer up.
    void ExpectTheOfferAdToGrantOnlyWhenFinished(const OfferUnderTest& offer,
                                                 BKRewardedAdResult result) {
        const bool granted = result == BKRewardedAdResult::Finished;
        ASSERT_TRUE(ShownAt(offer.popup));
        Orvex::DrainRecorded();
        ASSERT_TRUE(Tap(offer.watchHandler).ok);
        ASSERT_EQ(client.Answer(result), "");
        Step(3);
        const auto events = Events();
        EXPECT_TRUE(Has(events, offer.tappedEvent));
        EXPECT_EQ(Has(events, offer.grantedEvent), granted);
        EXPECT_EQ(*offer.modeFlag, granted);
        if (granted) {
            // The scene came back as the mode's race, with no offer over it.
            LevelManager& lm = *LevelManager::instance;
            EXPECT_EQ(lm.goroad, &((*lm.levelObject).*offer.roads));
            EXPECT_FALSE(ShownAt(offer.popup));
            // Granted once: no second grant arrives later.
            StepSeconds(1.0f);
            EXPECT_FALSE(Has(Events(), offer.grantedEvent));
        } else {
            EXPECT_TRUE(ShownAt(offer.popup));
        }
    }

    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
};

}  // namespace modes_test

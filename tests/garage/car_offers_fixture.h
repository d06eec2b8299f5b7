#pragma once
// The real race scene (and the event scene) with the ad provider answering by
// hand, and helpers to read what the car offers sent.
#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "core/game_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/handler_targets.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/orvex.h"
#include "publisher/outbox.h"
#include "publisher/params.h"
#include "scenes/event_scene.h"

namespace garage_test {

class CarOffersFixture : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        GameManager::SetTryThisCar(0);  // a fresh profile's
        world.AddScene("event", BuildEventScene);
        client.Reset();
        client.SetFill(true, true, true);
        client.SetAwaitAnswers(true);
        // The prompts these tests are not about stay out of the way.
        Remote(R"({"rate_us_on":false,"trythiscar_popup_on":false})");
    }
    void TearDown() override {
        client.Reset();
        RaceFixture::TearDown();
    }

    void LoadEvent() {
        world.LoadSceneNow(1);
        world.Frame(kFrame);
    }
    // Whether the one active control bound to `handler` is on screen and can be tapped.
    static bool Tappable(const char* handler) {
        engine::UiLookup target = engine::HandlerTargets::Find(handler);
        return target && engine::EventSystem::Get().CheckTappable(target.object).ok;
    }
    // The analytics events sent since the last call, by name.
    std::vector<OutboxRecord> Events() {
        std::vector<OutboxRecord> out;
        for (OutboxRecord& r : Orvex::DrainRecorded())
            if (r.kind == "event") out.push_back(r);
        return out;
    }
    static const OutboxRecord* Find(const std::vector<OutboxRecord>& all, const std::string& name) {
        for (const OutboxRecord& r : all)
            if (r.name == name) return &r;
        return nullptr;
    }
    // A text parameter of a recorded event ("" when it has none).
    static std::string Param(const OutboxRecord& r, const std::string& key) {
        const Params::Value* v = r.params.Find(key);
        const std::string* text = v ? std::get_if<std::string>(v) : nullptr;
        return text ? *text : "";
    }
    // Answers the ad on screen as watched; its reward runs on the frames that follow.
    std::string FinishAd() {
        std::string error = client.Answer(BKRewardedAdResult::Finished);
        Step(2);
        return error;
    }

    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
};

}  // namespace garage_test

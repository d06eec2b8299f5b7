// The player car: the engine-speed needle, its redline wobble and the stall,
// the overheat watch and shift hints, pickups and finish blocks, and the
// reward of a won race.
#include "race/player.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../support/screen_fakes.h"
#include "car_fixture.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "publisher/outbox_json.h"
#include "race/finish_block.h"
#include "race/vehicle.h"

namespace race_test {
namespace {

using engine::GameObject;

class PlayerTest : public CarFixture {
  protected:
    // Runs one frame before returning, so a test changes the state of a car that has already been
    // through a frame.
    Player* Spawn() {
        GameObject* car = PlayerCar();
        Step(1);
        return car->GetComponent<Player>();
    }
    // Calls the needle `calls` times at the current speed, as the gauge does once a frame.
    static float Needle(Player* p, int calls) {
        // Each RPMAngle call moves the needle one step further towards its target, so the number
        // of calls decides how far it has settled.
        float angle = 0.0f;
        for (int i = 0; i < calls; ++i) angle = p->RPMAngle();
        return angle;
    }
    static int CountEvents(const char* name) {
        int n = 0;
        for (const OutboxRecord& r : Orvex::DrainRecorded())
            n += r.kind == "event" && r.name == name;
        return n;
    }
};

TEST_F(PlayerTest, ThirdGearNeedleRangeAndStall) {
    // B = 1, speedOfGear 1.5: gear 3 spans 52.5 to 90 km/h; below 28.1 it stalls.
    Player* p = Spawn();
    // The test makes the RPMAngle calls itself here, so the needle moves by a known number of
    // steps.
    Player::needleDrivenByGauge = true;
    Vehicle* v = p->vehicle;
    ASSERT_FLOAT_EQ(v->_vehicleTorque.speedOfGear, 1.5f);
    v->currentGear = 3;
    struct Case {
        float kmh;
        float tempDevir;
    } cases[] = {{52.5f, 0.0f}, {71.25f, 0.5f}, {90.0f, 1.0f}, {28.2f, -0.648f}};
    // tempDevir is the place of the speed in the gear's range, not clamped at 0: (71.25 - 52.5) /
    // 37.5 = 0.5, and (28.2 - 52.5) / 37.5 = -0.648.
    for (const Case& c : cases) {
        Glide(p->gameObject(), c.kmh);
        Step(1);
        p->RPMAngle();
        EXPECT_NEAR(p->tempDevir, c.tempDevir, 2e-3f) << c.kmh;
    }
    Glide(p->gameObject(), 52.5f);
    Step(1);
    EXPECT_NEAR(Needle(p, 200), 90.0f, 0.1f);  // the needle settles at rest
    Glide(p->gameObject(), 90.0f);
    Step(1);
    // The angle falls as the revs rise, from 90 at rest to -90 at full, so a devir of 0.97 reads
    // -84.6.
    const float full = Needle(p, 200);
    EXPECT_LE(full,
              -90.0f + 180.0f * 0.03f);  // full, give or take the redline wobble (down to 0.97)
    EXPECT_GE(full, -90.0f);

    LevelManager::gameState = GameState::Normal;
    // Empties the outbox so that the search for user_engineStop below sees just what the stall
    // sends.
    Orvex::DrainRecorded();
    screen_fakes::GateSpy gate;
    screen_fakes::Scoped<GearGate> watch(RaceScreens::links().gearGate, gate);
    Glide(p->gameObject(), 28.2f);
    Step(1);
    Needle(p, 1);
    // Waits longer than the 0.2 s given to the real stall below, so a stall wrongly begun at 28.2
    // km/h has time to show.
    StepSeconds(0.3f);
    EXPECT_EQ(v->currentGear, 3) << "28.2 km/h is still above the stall";
    // (28.0 - 52.5) / 37.5 = -0.653, just past the stall point, while 28.2 km/h gave -0.648.
    Glide(p->gameObject(), 28.0f);
    Step(1);
    Needle(p, 1);
    EXPECT_TRUE(p->isEngineStoppedCoroutineWorking);
    StepSeconds(0.2f);
    EXPECT_EQ(gate.toNeutral, 1);  // the knob goes back to neutral, which stops the engine
    EXPECT_EQ(gate.fingers, std::vector<int>{1});
    EXPECT_EQ(GameManager::Tutorial(), 0);
    EXPECT_EQ(Player::hintFingerGear, 1);
    bool stopped = false;
    for (const OutboxRecord& r : Orvex::DrainRecorded())
        if (r.name == "user_engineStop") {
            stopped = true;
            // The record carries the gear the engine died in, not the neutral that the knob is
            // sent to.
            EXPECT_EQ(ToJson(r.params)["gear"], 3);
            EXPECT_EQ(ToJson(r.params)["currentSpeed"], "28 KMh");
        }
    EXPECT_TRUE(stopped);
}

TEST_F(PlayerTest, RedlineWobble) {
    Player* p = Spawn();
    Player::needleDrivenByGauge = true;
    p->vehicle->currentGear = 3;
    Glide(p->gameObject(), 100.0f);
    Step(1);
    // Puts the needle on the redline at once; otherwise the first calls would go into climbing
    // there and the counts in the table would be off.
    p->lerpDevir = 1.0f;
    // The needle drops 0.0015 a call, reaching 1 - 20 × 0.0015 = 0.97, then climbs 0.003 a call:
    // 0.97 + 8 × 0.003 = 0.994 at call 28. Call 29 lands on 1.0 rather than 0.997, and call 30
    // starts the next drop.
    struct Case {
        int calls;  // since the needle reached the redline
        float devir;
    } cases[] = {{1, 0.9985f}, {20, 0.97f}, {21, 0.973f}, {28, 0.994f}, {29, 1.0f}, {30, 0.9985f}};
    int made = 0;
    for (const Case& c : cases) {
        // The table counts calls from the start, so each round makes just the difference: 1, then
        // 19, then 1, then 7.
        Needle(p, c.calls - made);
        made = c.calls;
        EXPECT_NEAR(p->devir, c.devir, 1e-4f) << "after " << c.calls << " calls";
    }
}

TEST_F(PlayerTest, OverheatWatchFollowsTheNeedleBelowTheTopGear) {
    GameManager::SetLevel(3);
    remote->gasBreakSystemActive = false;
    Player* p = Spawn();
    Vehicle* v = p->vehicle;
    LevelManager::gameState = GameState::Normal;
    v->currentGear = 3;
    Glide(p->gameObject(), 90.0f);  // full revs
    // The needle lags behind the speed, so the watch gets a full second to follow each change.
    StepSeconds(1.0f);
    EXPECT_TRUE(Player::timerControl);
    EXPECT_TRUE(p->coolerControl);
    Glide(p->gameObject(), 60.0f);  // back to 0.2
    StepSeconds(1.0f);
    EXPECT_FALSE(Player::timerControl);

    // With the brake pedal beside the knob the top gear never overheats.
    remote->gearBreakSystemActive = true;
    v->currentGear = Player::TopGear();
    Glide(p->gameObject(), 500.0f);
    StepSeconds(0.5f);
    // Proves the needle is high enough; without this the timer could be off simply because the
    // revs were low.
    EXPECT_GE(p->devir, 0.75f);
    EXPECT_FALSE(Player::timerControl);
}

TEST_F(PlayerTest, ShiftHintOncePerGearAfterOneAndAHalfSecondsInTheRed) {
    screen_fakes::GateSpy gate;
    screen_fakes::Scoped<GearGate> watch(RaceScreens::links().gearGate, gate);
    std::vector<int>& hints = gate.fingers;
    Player* p = Spawn();
    Vehicle* v = p->vehicle;
    LevelManager::gameState = GameState::Normal;
    v->currentGear = 2;
    // Starts from 1 so that the 0 read further down shows the hint itself has cleared the tutorial
    // value.
    GameManager::SetTutorial(1);
    Glide(p->gameObject(), 66.0f);  // devir 0.97 in second gear
    StepSeconds(1.4f);
    EXPECT_TRUE(hints.empty());  // the needle needs a moment to climb past 0.75, then 1.5 s there
    StepSeconds(0.6f);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0], 3);
    EXPECT_EQ(GameManager::Tutorial(), 0);
    // Long enough for the 1.5 s wait to run out twice more, so a hint that repeated would be
    // counted here.
    StepSeconds(4.0f);
    EXPECT_EQ(hints.size(), 1u) << "one hint per gear";
    EXPECT_TRUE(Player::gaugeFireOn);
}

TEST_F(PlayerTest, PickupsAndFinishBlocks) {
    screen_fakes::Sounds sounds;
    screen_fakes::Scoped<SoundPlayer> listen(RaceScreens::links().sound, sounds);
    Player* p = Spawn();
    const engine::Vector3 at = p->transform()->position();
    // Builds a trigger box on the spot where the car stands, so the overlap begins without any
    // driving. The car tells the boxes apart by tag.
    auto trigger = [&at](const char* tag) {
        GameObject* go = GameObject::Create(tag);
        go->tag = tag;
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({4.0f, 4.0f, 6.0f});
        box->SetIsTrigger(true);
        return go;
    };
    GameObject* block = trigger("FinishBlock");
    block->AddComponent<FinishBlock>()->factor = 4;
    trigger("Money");
    trigger("ches");
    const int bonusBefore = Player::bonusMoney;
    Step(2);
    EXPECT_EQ(p->finishFactor, 4);
    EXPECT_EQ(Player::bonusMoney, bonusBefore + 1);
    EXPECT_TRUE(p->TakeKey);
    // Sorted because the order in which the overlapping triggers report is not part of the rule.
    // Three triggers give two sounds: the finish block is silent.
    std::sort(sounds.played.begin(), sounds.played.end());
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"MoneyCatch", "Transform"}));
    EXPECT_EQ(GameObject::Find("Money"), nullptr) << "the coin is taken";
    EXPECT_EQ(GameObject::FindWithTag("ches"), nullptr);
    EXPECT_NE(GameObject::FindWithTag("FinishBlock"), nullptr);
}

TEST_F(PlayerTest, FinishCoins) {
    // The speed is divided by 10 as a whole number before the factor applies, so 99 km/h counts as
    // 9. A ramp puts the base of 10 in its place, a bonus level adds 15 for each bonusMoney, and a
    // chase replaces the whole sum instead of adding to it.
    struct Case {
        bool ramp;
        int speed, factor;
        bool bonus, chase;
        int bonusMoney;
        int coins;
    } cases[] = {
        {false, 143, 5, false, false, 0, 70},  // 14 × 5
        {true, 143, 5, false, false, 0, 50},   // base 10 × 5
        {false, 143, 5, false, true, 0, 120},  // a chase always pays 120
        {true, 0, 1, false, true, 0, 120},
        {false, 99, 3, true, false, 4, 9 * 3 + 15 * 4},
        {true, 99, 3, true, false, 4, 10 * 3 + 15 * 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Player::FinishCoins(c.ramp, 10, c.speed, c.factor, c.bonus, c.chase, 15, c.bonusMoney),
            c.coins)
            << c.speed << " km/h, factor " << c.factor;
}

// The car hands its reward to the coin counter, which owns the bounds and the balance.
TEST_F(PlayerTest, LastStopHandsTheRewardToTheCoinCounter) {
    struct Case {
        bool ramp;
        int speed, factor;
        int handed;
    } cases[] = {{false, 143, 5, 70}, {true, 143, 5, 50}, {false, 30, 1, 3}};
    // Each round has its own counter and car, so the credited list must hold exactly one reward.
    // The 3 coins of the last case are handed over as they are, with no minimum applied by the
    // car.
    for (const Case& c : cases) {
        screen_fakes::CoinCounterFake counter;
        screen_fakes::Scoped<CoinCounter> link(RaceScreens::links().coinCounter, counter);
        remote->ramp_cash_fonction = c.ramp;
        Player* p = Spawn();
        GameManager::SetTotalCoin(100);
        p->finishSpeed = c.speed;
        p->finishFactor = c.factor;
        p->LastStop();
        EXPECT_TRUE(p->levelOver);
        EXPECT_EQ(GameManager::LevelStatus(), 1);
        EXPECT_EQ(counter.credited, std::vector<int>{c.handed});
        EXPECT_EQ(GameManager::TotalCoin(), 100);  // the counter credits it, not the car
        // The body is frozen some time after LastStop returns, so this is checked after a wait.
        StepSeconds(0.35f);
        EXPECT_TRUE(p->vehicle->ms_Rigidbody->isKinematic());
        // Removes the car now, so the next round does not spawn a second one beside it.
        engine::World::instance().DestroyImmediate(p->gameObject());
    }
}

TEST_F(PlayerTest, TouchingTheRoadReportsTheWholeKmhBelow) {
    Player* p = Spawn();
    GameObject* road = GameObject::Create("RoadPiece");
    road->tag = "Road";
    GameObject* wall = GameObject::Create("Wall");
    engine::Collider* roadSide = road->AddComponent<engine::BoxCollider>();
    engine::Collider* wallSide = wall->AddComponent<engine::BoxCollider>();
    struct Case {
        float kmh;
        engine::Collider* other;
        const char* sent;  // nullptr: nothing
    } cases[] = {{87.9f, roadSide, "87 KMh"},
                 {0.4f, roadSide, "0 KMh"},
                 {120.0f, roadSide, "120 KMh"},
                 {87.9f, wallSide, nullptr}};
    // The contact is built by hand and no frame runs between setting KMh and the call, so the
    // speed cannot be recomputed in between. The report cuts the fraction off, 87.9 to 87, and
    // depends on the Road tag, which the wall lacks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        engine::Collision contact;
        contact.collider = c.other;
        Orvex::DrainRecorded();
        p->vehicle->KMh = c.kmh;
        p->OnCollisionEnter(contact);
        std::vector<std::string> speeds;
        for (const OutboxRecord& r : Orvex::DrainRecorded())
            if (r.name == "vehicle_hit_the_road")
                speeds.push_back(ToJson(r.params)["currentSpeed"]);
        if (c.sent)
            EXPECT_EQ(speeds, std::vector<std::string>{c.sent});
        else
            EXPECT_TRUE(speeds.empty());
    }
}

}  // namespace
}  // namespace race_test

// The automation's shift command: its errors, the neutral gap while the
// gate's knob would travel, the start of a level-1 race, and the states in
// which a shift is ignored.
#include "race/race_automation.h"

#include "car_fixture.h"
#include "publisher/outbox_json.h"
#include "race/player.h"
#include "race/vehicle.h"

namespace race_test {
namespace {

class ShiftCommandTest : public CarFixture {
  protected:
    Vehicle* SpawnPlayer() {
        engine::GameObject* car = PlayerCar();
        Step(1);
        return car->GetComponent<Vehicle>();
    }
};

TEST_F(ShiftCommandTest, ErrorsName) {
    EXPECT_EQ(RaceAutomation::Shift(1), "shift: there is no player car in this scene");
    SpawnPlayer();
    struct Case {
        int transmission, gear;
        bool ok;
    } cases[] = {{0, -1, false}, {0, 0, true}, {0, 5, true},
                 {0, 6, false},  {3, 8, true}, {3, 9, false}};
    for (const Case& c : cases) {
        GameManager::SetTransmissionUpgrade(c.transmission);
        const std::string error = RaceAutomation::Shift(c.gear);
        EXPECT_EQ(error.empty(), c.ok)
            << "gear " << c.gear << " at transmission " << c.transmission << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(std::to_string(c.transmission + 5)), std::string::npos) << error;
        }
    }
}

TEST_F(ShiftCommandTest, TheFirstShiftOfLevelOneStartsTheRace) {
    Vehicle* v = SpawnPlayer();
    ASSERT_EQ(GameManager::Level(), 1);
    Orvex::DrainRecorded();
    ASSERT_EQ(RaceAutomation::Shift(1), "");
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    EXPECT_EQ(v->currentGear, 0);
    Step(3);  // 0.05 s: the knob is still on its way from neutral
    EXPECT_EQ(v->currentGear, 0);
    Step(2);  // 0.06 s in
    EXPECT_EQ(v->currentGear, 1);
    EXPECT_TRUE(v->theEngineIsRunning);
    EXPECT_EQ(GameManager::Tutorial(), 1);
    bool changed = false;
    for (const OutboxRecord& r : Orvex::DrainRecorded())
        changed |= r.name == "user_changedGear" && ToJson(r.params)["currentGear"] == 1;
    EXPECT_TRUE(changed);
}

TEST_F(ShiftCommandTest, FromAGearTheCarIsInNeutralUntilTheKnobArrives) {
    GameManager::SetLevel(4);
    Vehicle* v = SpawnPlayer();
    ASSERT_EQ(RaceAutomation::Shift(1), "");
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);  // only level 1 starts on a shift
    Step(5);
    ASSERT_EQ(v->currentGear, 1);
    ASSERT_EQ(RaceAutomation::Shift(3), "");
    EXPECT_EQ(v->currentGear, 0);
    Step(6);  // 0.1 s
    EXPECT_EQ(v->currentGear, 0);
    Step(2);  // 0.13 s
    EXPECT_EQ(v->currentGear, 3);
    // The slot the knob stands on: nothing happens.
    Orvex::DrainRecorded();
    ASSERT_EQ(RaceAutomation::Shift(3), "");
    EXPECT_EQ(v->currentGear, 3);
    EXPECT_TRUE(Orvex::DrainRecorded().empty());
    // To neutral: engine off at once.
    ASSERT_EQ(RaceAutomation::Shift(0), "");
    EXPECT_EQ(v->currentGear, 0);
    Step(5);
    EXPECT_FALSE(v->theEngineIsRunning);
}

TEST_F(ShiftCommandTest, IgnoredOnceTheRaceIsOver) {
    Vehicle* v = SpawnPlayer();
    for (GameState s : {GameState::Victory, GameState::Failed, GameState::Pause, GameState::Finish,
                        GameState::KanEmme}) {
        LevelManager::gameState = s;
        EXPECT_EQ(RaceAutomation::Shift(2), "");
        Step(10);
        EXPECT_EQ(v->currentGear, 0) << GameStateName(s);
    }
}

}  // namespace
}  // namespace race_test

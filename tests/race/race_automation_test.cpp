// The automation's shift command: its errors, and that a shift in range is
// the gear gate's (timed and judged as a slot tap is).
#include "race/race_automation.h"

#include "../support/screen_fakes.h"
#include "car_fixture.h"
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
    EXPECT_EQ(RaceAutomation::Shift(1), "shift: there is no gear gate on screen");
    screen_fakes::GateSpy gate;
    screen_fakes::Scoped<GearGate> link(RaceScreens::links().gearGate, gate);
    struct Case {
        int transmission, gear;
        bool ok;
    } cases[] = {{0, -1, false}, {0, 0, true}, {0, 5, true},
                 {0, 6, false},  {3, 8, true}, {3, 9, false}};
    for (const Case& c : cases) {
        GameManager::SetTransmissionUpgrade(c.transmission);
        gate.shifts.clear();
        const std::string error = RaceAutomation::Shift(c.gear);
        EXPECT_EQ(error.empty(), c.ok)
            << "gear " << c.gear << " at transmission " << c.transmission << ": " << error;
        if (c.ok) {
            EXPECT_EQ(gate.shifts, std::vector<int>{c.gear});
        } else {
            EXPECT_TRUE(gate.shifts.empty()) << "gear " << c.gear;
            EXPECT_NE(error.find(std::to_string(c.transmission + 5)), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace race_test

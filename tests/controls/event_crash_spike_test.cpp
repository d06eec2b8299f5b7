// The player car's trap sensor: the respawn, the gear knob's snap to first
// gear on hand-shifted cars, and the crash reports by trap name.
#include "controls/hazards/event_crash_spike.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "../support/screen_fakes.h"
#include "controls/hazards/new_trap_controller.h"
#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "hazards_fixture.h"
#include "race/player.h"
#include "race/vehicle.h"

namespace hazards_test {
namespace {

TEST(TrapCrashEvents, EachNamedTrapReportsItsKind) {
    struct Case {
        const char* name;
        const char* event;
    } cases[] = {
        {"Spike_small", "spike_crashed"},
        {"Spike_small (1)", "spike_crashed"},
        {"Spike_med", "spike_crashed"},
        {"Spike_big", "spike_crashed"},
        {"Axe Trap", "axe_crashed"},
        {"Axe Trap (1)", "axe_crashed"},
        {"Wrecking Ball(c)", "wreckingball_crashed"},
        {"Wrecking Ball(c) (1)", "wreckingball_crashed"},
        {"Road Blockade", "barrier_crashed"},
        {"Road Blockade (1)", "barrier_crashed"},
        {"Road Blockade (3)", "barrier_crashed"},  // there is no "(2)"
        {"Press MAchine(c)", "press_crashed"},
        {"Press MAchine(c) (1)", "press_crashed"},
        // Other names report only the plain crash.
        {"Road Blockade (2)", ""},
        {"Spike_small (2)", ""},
        {"Press Machine(c)", ""},  // names match exactly, case included
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventCrashSpike::CrashEventOf(c.name), c.event) << '"' << c.name << '"';
}

class TrapHitTest : public HazardsFixture {
  protected:
    // Level 12 with its traps on; the lane-0 trap held armed, its animation stopped.
    GameObject* ArmedTrap(GameObject* lane) {
        GameObject* trap = Traps(lane).at(0);
        auto* controller = trap->GetComponent<NewTrapController>();
        trap->GetComponent<engine::Animator>()->SetEnabled(false);
        if (!controller->damagePlayer) controller->PlayerDamageBoolController();
        return trap;
    }

    // Puts `car` on the road right at the trap, as if it had driven in.
    void DriveInto(GameObject* car, GameObject* trap) {
        // The gate the scene linked, watched while the car drives in.
        screen_fakes::Scoped<GearGate> spy(RaceScreens::links().gearGate, gate);
        gate.real = spy.previous();
        const engine::Vector3 at = trap->transform()->position() + engine::Vector3{0, 0.5f, 0};
        car->transform()->SetPosition(at);
        car->GetComponent<engine::Rigidbody>()->SetPosition(at);
        Step(3);
    }

    screen_fakes::GateSpy gate;
};

TEST_F(TrapHitTest, ThrowsThePlayerBackIntoFirstGearWithoutAShift) {
    struct Case {
        bool autoGear;
        int knobSnaps;  // the knob is snapped only on a hand-shifted car
    } cases[] = {{false, 1}, {true, 0}};
    for (const Case& c : cases) {
        gate.firstGearSnaps = 0;
        Remote(R"({"updatedTrapsActive": true})");
        LevelManager& lm = Load(12);
        Step(1);
        GameObject* trap = ArmedTrap(Lanes(lm).at(0));
        Vehicle* v = lm.player->GetComponent<Vehicle>();
        v->autoGearForPlayer = c.autoGear;
        v->currentGear = 4;
        EventNames();
        DriveInto(lm.player, trap);

        EXPECT_EQ(gate.firstGearSnaps, c.knobSnaps) << "auto " << c.autoGear;
        EXPECT_EQ(v->currentGear, 1);
        // One respawn, 25 units back: a second one would put the car 50 back.
        const float back = trap->transform()->position().z - lm.player->transform()->position().z;
        EXPECT_NEAR(back, 25.0f, 2.0f);
        std::vector<std::string> events = EventNames();
        EXPECT_EQ(std::count(events.begin(), events.end(), "trap_crashed"), 1);
        EXPECT_EQ(std::count(events.begin(), events.end(), "spike_crashed"), 1);
        EXPECT_EQ(std::count(events.begin(), events.end(), "user_changedGear"), 0);
    }
}

TEST_F(TrapHitTest, DisarmedTrapLetsTheCarThrough) {
    Remote(R"({"updatedTrapsActive": true})");
    LevelManager& lm = Load(12);
    Step(1);
    GameObject* trap = ArmedTrap(Lanes(lm).at(0));
    trap->GetComponent<NewTrapController>()->PlayerDamageBoolController();
    Vehicle* v = lm.player->GetComponent<Vehicle>();
    v->currentGear = 4;
    EventNames();
    DriveInto(lm.player, trap);
    EXPECT_EQ(v->currentGear, 4);
    EXPECT_EQ(gate.firstGearSnaps, 0);
    std::vector<std::string> events = EventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "trap_crashed"), 0);
}

TEST_F(TrapHitTest, RivalIsThrownBackSilently) {
    Remote(R"({"updatedTrapsActive": true})");
    LevelManager& lm = Load(12);
    Step(1);
    ASSERT_FALSE(lm.enemyList.empty());
    GameObject* rival = lm.enemyList[0];
    // The trap on the rival's lane: the lane whose x is the rival's.
    GameObject* lane = nullptr;
    for (GameObject* l : Lanes(lm))
        if (std::abs(l->transform()->position().x - rival->transform()->position().x) < 1.0f)
            lane = l;
    ASSERT_NE(lane, nullptr);
    GameObject* trap = ArmedTrap(lane);
    EventNames();
    DriveInto(rival, trap);
    const float back = trap->transform()->position().z - rival->transform()->position().z;
    EXPECT_NEAR(back, 25.0f, 2.0f);
    std::vector<std::string> events = EventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "trap_crashed"), 0);
    EXPECT_EQ(gate.firstGearSnaps, 0);
}

}  // namespace
}  // namespace hazards_test

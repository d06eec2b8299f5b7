#pragma once
// The real race scene with its gear panel, driven the way a player drives it:
// the start button, then taps on the gate's slots through the event system.
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "controls/gear/devirinator.h"
#include "controls/gear/gearbox.h"
#include "controls/gear/indicatorcontroller.h"
#include "controls/gear/shift_knob.h"
#include "controls/gear/shift_slot.h"
#include "engine/device/device.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race/player.h"
#include "race/vehicle.h"

namespace controls_test {

class GearFixture : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        engine::Device::ClearVibrations();
    }

    // Loads `level` and taps the start button; the gate is on screen after it.
    ShiftKnob& Start(int level) {
        Load(level);
        EXPECT_TRUE(Tap("PlayArea.LevelStarter").ok);
        // Every caller reads the knob next: without one the test stops here,
        // failed, instead of crashing the program and every test after it.
        if (!ShiftKnob::instance) throw std::runtime_error("the start button shows no gear knob");
        return *ShiftKnob::instance;
    }
    // Starts `level` and runs the countdown out, so the race is Normal.
    ShiftKnob& StartRace(int level) {
        ShiftKnob& knob = Start(level);
        if (level > 1) StepSeconds(2.6f);
        return knob;
    }

    // A player's tap on the slot of `gear` in the gate on screen.
    engine::UiResult TapSlot(int gear) {
        engine::UiLookup slot = engine::HandlerTargets::Find("ShiftSlot", gear);
        if (!slot) return engine::UiResult::Fail(slot.error);
        return engine::EventSystem::Get().Tap(slot.object);
    }
    engine::UiResult TapHandler(const char* handler) { return Tap(handler); }

    // Taps `gear` and waits until its travel is over.
    void ShiftAndSettle(int gear) {
        ASSERT_TRUE(TapSlot(gear).ok);
        StepSeconds(0.2f);
    }

    static Vehicle& Car() { return *Player::instance->vehicle; }
    static std::string ReadOut() { return ShiftKnob::instance->gearText->text; }
    static engine::Vector2 KnobPosition() {
        return ShiftKnob::instance->gameObject()
            ->GetComponent<engine::RectTransform>()
            ->anchoredPosition();
    }

    static std::vector<OutboxRecord> Events(const char* name) {
        std::vector<OutboxRecord> out;
        for (OutboxRecord& r : Orvex::DrainRecorded())
            if (r.kind == "event" && r.name == name) out.push_back(r);
        return out;
    }

    // The haptic pulses the device was asked for, in ms.
    struct DevicePulses {
        void clear() const { engine::Device::ClearVibrations(); }
        std::vector<int> list() const {
            std::vector<int> out;
            for (const engine::VibrationRecord& v : engine::Device::vibrations())
                out.push_back(v.milliseconds);
            return out;
        }
        bool empty() const { return list().empty(); }
        friend bool operator==(const DevicePulses& p, const std::vector<int>& v) {
            return p.list() == v;
        }
        friend std::ostream& operator<<(std::ostream& os, const DevicePulses& p) {
            for (int ms : p.list()) os << ms << " ";
            return os;
        }
    } pulses;
};

}  // namespace controls_test

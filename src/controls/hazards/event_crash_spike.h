#pragma once
// The player car's trap sensor: a trap trigger (tag "Traps") entered by the
// car's hull throws the car back with the drive model's trap respawn, snaps a
// hand-shifted car's gear knob onto first gear, and reports the crash. Rivals
// run the respawn themselves (Vehicle) and report nothing.
#include <string_view>

#include "engine/core/component.h"

class Vehicle;

class EventCrashSpike : public engine::Behaviour {
  public:
    Vehicle* vehicle = nullptr;  // the car's drive model; its object's own when unset

    // The analytics event a trap of that name adds to "trap_crashed"; empty for other names.
    static std::string_view CrashEventOf(std::string_view trapName);

    void OnTriggerEnter(engine::Collider* other) override;

  protected:
    void Awake() override;
};

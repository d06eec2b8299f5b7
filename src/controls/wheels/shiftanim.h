#pragma once
// On the player car: rates how quickly the player matched the wheels to a
// stretch just entered (the "Shift" object's perfect and late labels), and
// holds the level-1 ice freeze (time scale 0, audio paused, the freeze
// overlay and the finger on the ice slot) until the ice wheels are selected.
#include "controls/wheels/wheel_car_parts.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class shiftanim : public engine::Behaviour {
  public:
    static constexpr float kLabelSeconds = 0.6f;
    // Distances (m along z) into a stretch: a change inside (0.5, 1) is perfect;
    // past 2 without the matching wheels and without a change under way is late.
    static constexpr float kPerfectFrom = 0.5f;
    static constexpr float kPerfectTo = 1.0f;
    static constexpr float kLateAfter = 2.0f;

    engine::GameObject* shift =
        nullptr;                 // "Shift": child 0 the perfect label, child 1 the late one
    engine::Vector3 triggerpos;  // the car's position on entering the stretch (z is used)
    bool activetutoria = false;  // the level-1 ice freeze is pending
    static bool tutorialactive;  // carried, unused

    engine::GameObject* perfectLabel() const;
    engine::GameObject* lateLabel() const;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    void ShowLabel(engine::GameObject* label, float& secondsLeft);
    void Freeze();

    WheelCarParts parts_;
    float perfectSecondsLeft_ = 0.0f;
    float lateSecondsLeft_ = 0.0f;
};

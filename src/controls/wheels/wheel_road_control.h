#pragma once
// The player car on a wheel-transformation road: which stretch it is in
// (normal road, water or ice, from the last area volume entered) and, every
// physics step of the race, what that stretch does to a car on the wrong
// wheel set: hard braking, sinking and tilting in water, struggle animations
// and effects, and the hint finger on level 1. On the matching set the car
// drives with its drive model's torque.
#include <vector>

#include "controls/wheels/wheel_car_parts.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class Vehicle;

class wheelroadcontrol : public engine::Behaviour {
  public:
    static wheelroadcontrol* instance;

    // The kind of the stretch the car is in; at most one is set, none between
    // an unrelated volume and the next area volume.
    bool water = false;
    bool normal = false;
    bool ıce = false;
    engine::GameObject* smokePartic = nullptr;  // carried, unused
    std::vector<engine::GameObject*> pervane;   // carried, unused

    // Braking of a wheel on the wrong set: motor −110 N·m, brake 5 N·m per km/h.
    static constexpr float kBrakeMotorTorque = -110.0f;
    static constexpr float kBrakeTorquePerKmh = 5.0f;

    void OnTriggerEnter(engine::Collider* other) override;

    // One step of the terrain rules (FixedUpdate runs it while the race is on).
    void TerrainStep(float dt);

  protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    bool Shown(WheelSetKind kind) const;
    void Braking();
    void Driving();
    void Water(float dt);
    void NormalRoad();
    void Ice();
    void ShowFinger(int slotIndex);
    void HideFinger();
    void EaseHome(float dt, float bodyRate, float normalRate);

    Vehicle* vehicle_ = nullptr;
    WheelCarParts parts_;
    engine::Vector3 bodyRest_;
    bool braking_ = false;  // the last step braked: a step in no stretch lets go
    int raceLevel_ = 1;
};

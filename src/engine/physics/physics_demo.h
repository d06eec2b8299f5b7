#pragma once
// A scene to watch the physics on its own: a flat road with a ramp and one
// car on four wheels driven by a constant torque. Built from physics and core
// components only; a front end dresses it by object name and collider size.
#include <string>

#include "engine/core/world.h"
#include "engine/math/vector3.h"

namespace engine {

class WheelCollider;

// Drives every wheel below its object with one constant motor torque.
class ConstantTorqueDriver final : public Behaviour {
  public:
    float torqueNm = 600.0f;  // N·m per wheel

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    std::vector<WheelCollider*> wheels_;
};

// A 2,000 kg car with its wheel tops at `position`: body box 1.8 × 0.7 × 4.2 m,
// wheels "WheelFL", "WheelFR", "WheelRL", "WheelRR" of radius 0.35 m, the
// rigid-body settings the game's cars use, and no driver.
GameObject* BuildDemoCar(World& world, std::string name, Vector3 position);

// "Road" (12 × 1 × 2000 m, top at y = 0, from z = -50), "Ramp" (8° up,
// starting at z = 55, 1.4 m high at its end) and "DemoCar" with a
// ConstantTorqueDriver, at rest at z = 0.
void BuildPhysicsDemo(World& world);

}  // namespace engine

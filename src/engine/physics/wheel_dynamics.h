#pragma once
// Internal to engine/physics: the spin and tyre forces of one wheel over one
// physics step, with no knowledge of the simulation library. The body is
// represented by the share of its mass this wheel moves; within the step the
// contact velocity is advanced with the tyre forces so that every sub-step
// sees the slip the previous one left.
#include "engine/physics/wheel_friction_curve.h"

namespace engine {

class WheelDynamics {
  public:
    struct Input {
        float radius = 0.5f;       // m
        float inertia = 1.0f;      // kg·m², about the axle
        float motorTorque = 0.0f;  // N·m
        float brakeTorque = 0.0f;  // N·m, >= 0
        float dampingRate = 0.0f;  // N·m·s/rad
        const WheelFrictionCurve* forward = nullptr;
        const WheelFrictionCurve* sideways = nullptr;
        float load = 0.0f;  // N, tyre load; 0 while airborne
        float vLong =
            0.0f;  // m/s, contact velocity relative to the ground along the rolling direction
        float vLat = 0.0f;           // m/s, the same along the wheel's right
        float effectiveMass = 1.0f;  // kg, share of the body this wheel accelerates
    };
    struct Output {
        float forceLong = 0.0f;  // N, mean over the step, pushing the body forwards
        float forceLat = 0.0f;   // N, mean over the step, along the wheel's right
        float slipLong = 0.0f;   // slip ratio the tyre answered, mean over the step
        float slipLat = 0.0f;    // rad, slip angle the tyre answered, mean over the step
    };

    // Advances omega (rad/s) over dtSeconds in `substeps` equal parts.
    static Output Step(const Input& in, float dtSeconds, int substeps, float& omega);

    // Below this speed (m/s) slip is measured against it, so a wheel at rest has a finite slip.
    static constexpr float kMinSlipSpeed = 0.1f;
};

}  // namespace engine

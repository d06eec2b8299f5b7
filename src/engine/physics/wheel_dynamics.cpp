#include "engine/physics/wheel_dynamics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float SignOf(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// Tyre force (N) for a slip velocity (m/s), never more than the force that
// would cancel the slip within this sub-step: the cap keeps the explicit
// integration stable at any speed and lets a rolling wheel settle exactly.
float TyreForce(const WheelFrictionCurve& curve, float slipVelocity, float reference, float load,
                float h, float invMassSum) {
    float ratio = slipVelocity / std::max(reference, WheelDynamics::kMinSlipSpeed);
    float fromCurve = curve.Evaluate(ratio) * load;
    float toStick = std::fabs(slipVelocity) / (h * invMassSum);
    return SignOf(slipVelocity) * std::min(fromCurve, toStick);
}

struct SubStep {
    float fLong = 0.0f, fLat = 0.0f;
    float slipRatio = 0.0f, slipAngle = 0.0f;  // the slip the forces answer
    bool locked = false;
};

// The forces of one sub-step. The brake holds the wheel when it can stop its
// spin within the sub-step and withstand the road's pull on it.
SubStep Forces(const WheelDynamics::Input& in, float h, float omega, float vL, float vS) {
    SubStep s;
    if (in.load <= 0.0f) return s;
    float invM = 1.0f / in.effectiveMass;
    float r = in.radius;
    float brakeImpulse = in.brakeTorque * h;  // N·m·s
    if (in.brakeTorque > 0.0f && std::fabs(omega) * in.inertia <= brakeImpulse) {
        float f = TyreForce(*in.forward, -vL, std::fabs(vL), in.load, h, invM);
        if (std::fabs(f) * r * h <= brakeImpulse - std::fabs(omega) * in.inertia) {
            s.locked = true;
            s.fLong = f;
            s.slipRatio = -vL / std::max(std::fabs(vL), WheelDynamics::kMinSlipSpeed);
        }
    }
    if (!s.locked) {
        float wheelSpeed = omega * r;
        float reference = std::max(std::fabs(vL), std::fabs(wheelSpeed));
        s.fLong = TyreForce(*in.forward, wheelSpeed - vL, reference, in.load, h,
                            r * r / in.inertia + invM);
        s.slipRatio = (wheelSpeed - vL) / std::max(reference, WheelDynamics::kMinSlipSpeed);
    }
    float slipAngle =
        std::atan2(std::fabs(vS), std::max(std::fabs(vL), WheelDynamics::kMinSlipSpeed));
    s.slipAngle = std::atan2(vS, std::max(std::fabs(vL), WheelDynamics::kMinSlipSpeed));
    float latStick = std::fabs(vS) * in.effectiveMass / h;
    s.fLat = -SignOf(vS) * std::min(in.sideways->Evaluate(slipAngle) * in.load, latStick);
    // Both directions share one grip budget.
    float limit = std::max(in.forward->Peak(), in.sideways->Peak()) * in.load;
    float total = std::hypot(s.fLong, s.fLat);
    if (total > limit && total > 0.0f) {
        s.fLong *= limit / total;
        s.fLat *= limit / total;
    }
    return s;
}

}  // namespace

WheelDynamics::Output WheelDynamics::Step(const Input& in, float dtSeconds, int substeps,
                                          float& omega) {
    substeps = std::max(1, substeps);
    float h = dtSeconds / static_cast<float>(substeps);
    float invI = 1.0f / in.inertia;
    float invM = in.load > 0.0f ? 1.0f / in.effectiveMass : 0.0f;
    float vL = in.vLong, vS = in.vLat;
    float sumLong = 0.0f, sumLat = 0.0f, sumSlip = 0.0f, sumAngle = 0.0f;
    for (int i = 0; i < substeps; ++i) {
        // 1. Motor, with the bearing drag taken implicitly (stable for any rate).
        omega = (omega + h * in.motorTorque * invI) / (1.0f + h * in.dampingRate * invI);
        // 2. Road forces from the slip this leaves.
        SubStep s = Forces(in, h, omega, vL, vS);
        // 3. The body share and the wheel answer them.
        vL += s.fLong * h * invM;
        vS += s.fLat * h * invM;
        if (s.locked) {
            omega = 0.0f;
        } else {
            omega -= s.fLong * in.radius * h * invI;
            // 4. The brake slows the spin, never reversing it.
            float brakeStep = in.brakeTorque * h * invI;
            omega = std::fabs(omega) <= brakeStep ? 0.0f : omega - SignOf(omega) * brakeStep;
        }
        sumLong += s.fLong;
        sumLat += s.fLat;
        sumSlip += s.slipRatio;
        sumAngle += s.slipAngle;
    }
    Output out;
    const float n = static_cast<float>(substeps);
    out.forceLong = sumLong / n;
    out.forceLat = sumLat / n;
    out.slipLong = sumSlip / n;
    out.slipLat = sumAngle / n;
    return out;
}

}  // namespace engine

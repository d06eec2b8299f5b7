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
// What the sub-steps of one step share: the grip budget and the inverse masses.
struct StepConstants {
    float invM = 0.0f;
    float spinInvMassSum = 0.0f;  // r²/I + 1/m, the wheel and the body against the tyre force
    float limit = 0.0f;           // N, the most the tyre gives in both directions together
    double limitSquared = 0.0;
};

SubStep Forces(const WheelDynamics::Input& in, const StepConstants& k, float h, float omega,
               float vL, float vS) {
    SubStep s;
    if (in.load <= 0.0f) return s;
    const float invM = k.invM;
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
        s.fLong = TyreForce(*in.forward, wheelSpeed - vL, reference, in.load, h, k.spinInvMassSum);
        s.slipRatio = (wheelSpeed - vL) / std::max(reference, WheelDynamics::kMinSlipSpeed);
    }
    // atan2 is odd in its first argument and the curve reads the slip's size,
    // so one call gives both the signed angle and the curve's input.
    s.slipAngle = std::atan2(vS, std::max(std::fabs(vL), WheelDynamics::kMinSlipSpeed));
    float latStick = std::fabs(vS) * in.effectiveMass / h;
    s.fLat = -SignOf(vS) * std::min(in.sideways->Evaluate(s.slipAngle) * in.load, latStick);
    // Both directions share one grip budget. Well inside it (the sum of the
    // squares is exact in double), hypot could not come out above the limit:
    // it is only asked near the edge, where its rounding decides.
    const double squared =
        static_cast<double>(s.fLong) * s.fLong + static_cast<double>(s.fLat) * s.fLat;
    if (squared < k.limitSquared * (1.0 - 1e-6)) return s;
    float total = std::hypot(s.fLong, s.fLat);
    if (total > k.limit && total > 0.0f) {
        s.fLong *= k.limit / total;
        s.fLat *= k.limit / total;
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
    StepConstants k;
    if (in.load > 0.0f) {
        k.invM = 1.0f / in.effectiveMass;
        k.spinInvMassSum = in.radius * in.radius / in.inertia + k.invM;
        k.limit = std::max(in.forward->Peak(), in.sideways->Peak()) * in.load;
        k.limitSquared = static_cast<double>(k.limit) * k.limit;
    }
    float sumLong = 0.0f, sumLat = 0.0f, sumSlip = 0.0f, sumAngle = 0.0f;
    for (int i = 0; i < substeps; ++i) {
        // 1. Motor, with the bearing drag taken implicitly (stable for any rate).
        omega = (omega + h * in.motorTorque * invI) / (1.0f + h * in.dampingRate * invI);
        // 2. Road forces from the slip this leaves.
        SubStep s = Forces(in, k, h, omega, vL, vS);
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

#pragma once
#include <cmath>

namespace engine {

// Tyre friction as a function of slip: the coefficient rises from 0 to
// extremumValue at extremumSlip (smooth peak), falls to asymptoteValue at
// asymptoteSlip and stays there; stiffness scales the whole curve.
// Forward slip is the slip ratio, sideways slip the slip angle in radians.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Force per unit load (dimensionless) at slip >= 0. Inline: the wheel
    // model asks it twice in each of its sub-steps.
    float Evaluate(float slip) const {
        slip = std::fabs(slip);
        float value;
        if (slip <= extremumSlip) {
            // 2t - t²: a finite slope at zero slip (the tyre's stiffness) and a flat peak.
            float t = extremumSlip > 0.0f ? slip / extremumSlip : 1.0f;
            value = extremumValue * t * (2.0f - t);
        } else if (slip < asymptoteSlip) {
            float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
            float s = t * t * (3.0f - 2.0f * t);
            value = extremumValue + (asymptoteValue - extremumValue) * s;
        } else {
            value = asymptoteValue;
        }
        return value * stiffness;
    }
    // Largest value the curve reaches.
    float Peak() const;
    bool IsValid() const;
};

}  // namespace engine

#pragma once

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

    // Force per unit load (dimensionless) at slip >= 0.
    float Evaluate(float slip) const;
    // Largest value the curve reaches.
    float Peak() const;
    bool IsValid() const;
};

}  // namespace engine

/*
 * Gives a friction curve's ceiling and checks its shape.
 */
#include "engine/physics/wheel_friction_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelFrictionCurve::Peak() const {
    // The falling part blends between the two values, so the larger is the maximum.
    return std::max(extremumValue, asymptoteValue) * stiffness;
}

bool WheelFrictionCurve::IsValid() const {
    bool finite = std::isfinite(extremumSlip) && std::isfinite(extremumValue) &&
                  std::isfinite(asymptoteSlip) && std::isfinite(asymptoteValue) &&
                  std::isfinite(stiffness);
    // Strictly increasing slips keep Evaluate's divisors above zero.
    return finite && extremumSlip > 0.0f && asymptoteSlip > extremumSlip && extremumValue >= 0.0f &&
           asymptoteValue >= 0.0f && stiffness >= 0.0f;
}

}  // namespace engine

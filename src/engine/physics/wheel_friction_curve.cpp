#include "engine/physics/wheel_friction_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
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

float WheelFrictionCurve::Peak() const {
    return std::max(extremumValue, asymptoteValue) * stiffness;
}

bool WheelFrictionCurve::IsValid() const {
    bool finite = std::isfinite(extremumSlip) && std::isfinite(extremumValue) &&
                  std::isfinite(asymptoteSlip) && std::isfinite(asymptoteValue) &&
                  std::isfinite(stiffness);
    return finite && extremumSlip > 0.0f && asymptoteSlip > extremumSlip && extremumValue >= 0.0f &&
           asymptoteValue >= 0.0f && stiffness >= 0.0f;
}

}  // namespace engine

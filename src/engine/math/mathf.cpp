/*
 * Moves a value towards a target like a critically damped spring, one time step per call, with the
 * caller passing the same velocity variable back each time.
 */
#include "engine/math/mathf.h"

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) by a polynomial, so the decay stays between 0 and 1 for large steps
    // too.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; the target is then moved to match the shortened
    // distance.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // Both sides agree when the step reached or passed the real target: from 0 towards 10, a
    // result of 10.2 snaps to 10.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = (result - originalTarget) / deltaTime;
    }
    return result;
}

}  // namespace engine::Mathf

/*
 * Copies a wheel's grounded state into a shared flag every physics step; an object with no wheel
 * leaves the flag untouched.
 */
#include "controls/pedals/pedal_wheel_ground_contact.h"

#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/physics/wheel_collider.h"

bool WheelGroundContact::onGround = true;

namespace {
// Puts the flag back to its on-the-road starting value.
const bool registered = engine::AppStatics::Register([] { WheelGroundContact::onGround = true; });
}  // namespace

void WheelGroundContact::Awake() {
    if (!wheel) wheel = GetComponent<engine::WheelCollider>();
}

void WheelGroundContact::FixedUpdate() {
    if (wheel) onGround = wheel->isGrounded();
}

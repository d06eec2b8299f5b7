/*
 * Copies the shared ground-contact flag to a trail renderer every frame, using the renderer on its
 * own object if none was assigned.
 */
#include "controls/wheels/wheel_trail_control.h"

#include "controls/pedals/pedal_wheel_ground_contact.h"
#include "engine/core/game_object.h"
#include "engine/render/trail_renderer.h"

void wheelTrailControl::Start() {
    if (!trail) trail = GetComponent<engine::TrailRenderer>();
}

void wheelTrailControl::Update() {
    if (trail) trail->emitting = WheelGroundContact::onGround;
}

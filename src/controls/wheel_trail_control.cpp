/*
 * Lets the trail emit only while CarOnGround holds for the vehicle looked up through this object's
 * parents at start.
 */
#include "controls/wheel_trail_control.h"

#include "controls/wheel_car_parts.h"
#include "engine/core/game_object.h"
#include "engine/render/trail_renderer.h"
#include "race/vehicle.h"

void wheelTrailControl::Start() {
    if (!trail) trail = GetComponent<engine::TrailRenderer>();
    vehicle_ = GetComponentInParent<Vehicle>();
}

void wheelTrailControl::Update() {
    if (trail) trail->emitting = CarOnGround(vehicle_);
}

/*
 * Copies the target's world position, not its rotation, on each Update; with no target the object
 * stays where it is.
 */
#include "controls/hazards/snow_follower.h"

void SnowFollower::Update() {
    if (engine::Transform* target = playerTransform.get())
        transform()->SetPosition(target->position());
}

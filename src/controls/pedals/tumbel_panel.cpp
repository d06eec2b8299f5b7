/*
 * Casts a short ray along this object's up direction and calls the player's ters once for each new
 * contact with the road.
 */
#include "controls/pedals/tumbel_panel.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "race/player.h"

void tumbelPanel::Awake() {
    if (!player) player = GetComponentInParent<Player>();
}

void tumbelPanel::FixedUpdate() {
    if (!player) return;
    engine::RaycastHit hit;
    const bool touching =
        engine::Physics::Raycast(transform()->position(), transform()->up(), hit, reachMetres) &&
        hit.collider && hit.collider->gameObject()->CompareTag("Road");
    // Only the moment the road arrives counts, as a trigger's enter would.
    if (touching && !onRoad_) player->ters();
    // Stored after the comparison, so ten steps in a row on the road give one call.
    onRoad_ = touching;
}

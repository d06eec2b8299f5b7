/*
 * Writes the identity as the world rotation on each Update, discarding whatever turn the parent
 * has passed down since the last one.
 */
#include "controls/hazards/rotationstabil.h"

#include "engine/core/transform.h"

void rotationstabil::Update() {
    transform()->SetRotation(engine::Quaternion::identity());
}

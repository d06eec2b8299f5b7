/*
 * Raises a shared flag on trigger entry, whatever the collider, and registers a callback that
 * lowers it.
 */
#include "controls/pedals/balance_tumble.h"

#include "engine/core/app_statics.h"

bool tumble::tutorialtrigger = false;

namespace {
const bool registered = engine::AppStatics::Register([] { tumble::tutorialtrigger = false; });
}  // namespace

void tumble::OnTriggerEnter(engine::Collider*) {
    tutorialtrigger = true;
}

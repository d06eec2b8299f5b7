/*
 * Awake decides once whether the hint and its background start visible, and Update hides them,
 * with the second hint, in every frame in which the car's current gear is not 0.
 */
#include "controls/pedals/try_break_gearbreaktutorial.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "race/car_context.h"
#include "race/player.h"
#include "race/vehicle.h"

namespace {
using engine::Show;
}  // namespace

void gearbreaktutorial::Awake() {
    if (GameManager::Level() == 1 || InEventScene()) {
        // Off, the scene's own state stands.
        if (CarRemote().gearBreakSystemActive) {
            Show(gasbreaktutorial, true);
            Show(Image, true);
        }
        return;
    }
    Show(gasbreaktutorial, false);
    Show(Image, false);
}

void gearbreaktutorial::Update() {
    const Vehicle* v = Player::instance ? Player::instance->vehicle : nullptr;
    // Gear 0 leaves the hints as they are, and so does a missing player or vehicle.
    if (!v || v->currentGear == 0) return;
    Show(gasbreaktutorial, false);
    Show(Image, false);
    Show(tutorial2, false);
}

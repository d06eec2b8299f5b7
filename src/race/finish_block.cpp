/*
 * Plays the pair of confetti effects belonging to one multiplier block, picked by child index
 * under a shared holder.
 */
#include "race/finish_block.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"

void FinishBlock::ConfettiFire() {
    if (!confettiMom) return;
    engine::Transform* holder = confettiMom->transform();
    // Factor 1 plays children 0 and 1, factor 3 children 4 and 5; a missing child is logged and
    // skipped, so its partner still plays.
    for (int i : {2 * factor - 2, 2 * factor - 1}) {
        if (i < 0 || i >= holder->childCount()) {
            engine::Log::Error("RACE",
                               "finish block '{}' of factor {} has no confetti {} under '{}'",
                               name(), factor, i, confettiMom->name);
            continue;
        }
        if (auto* fx = holder->GetChild(i)->gameObject()->GetComponent<engine::ParticleSystem>())
            fx->Play();
    }
}

/*
 * Decides once at start whether the pedal hint and its background show; it stays hidden if gas is
 * already held.
 */
#include "controls/pedals/pedal_tutorialaktive.h"

#include "controls/pedals/pedal_input_panel.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "race/car_context.h"

bool tutorialaktive::HintLevel(int level, bool balanceMode) {
    // Each mode has one hint level, so level 2 in balance mode and level 1 outside it both give
    // false.
    return (balanceMode && level == 1) || (level == 2 && !balanceMode);
}

void tutorialaktive::Start() {
    const bool show = HintLevel(GameManager::Level(), CarRemote().gasBreakSystemBalance) &&
                      !(padalinput && padalinput->gas);
    if (gasbreaktutorial) gasbreaktutorial->SetActive(show);
    if (Image) Image->SetActive(show);
}

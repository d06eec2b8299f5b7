/*
 * Recomputes each frame whether the balance hint and its background are visible, from the remote
 * mode, the level and the flag that tumble raises.
 */
#include "controls/pedals/balance_aktive.h"

#include "controls/pedals/balance_tumble.h"
#include "controls/pedals/pedal_input_panel.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "race/car_context.h"
#include "race/player.h"

void balanceAktive::Update() {
    if (!playertransform && Player::instance) playertransform = Player::instance->transform();
    bool show =
        CarRemote().gasBreakSystemBalance && GameManager::Level() == 1 && tumble::tutorialtrigger;
    // Gas also lowers the shared flag, so releasing the pedal does not bring the hint back; a new
    // trigger entry is needed.
    if (padalinput && padalinput->gas) {
        show = false;
        tumble::tutorialtrigger = false;
    }
    if (balance && balance->activeSelf() != show) balance->SetActive(show);
    if (Image && Image->activeSelf() != show) Image->SetActive(show);
}

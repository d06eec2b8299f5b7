/*
 * Copies the state of the pedals and the player's car to the dashboard each frame. The pedal
 * plates and the car readings are handled separately, so the plates still follow the pedals when
 * there is no car.
 */
#include "controls/pedals/pedal_dashboard.h"

#include <cmath>
#include <string>

#include "controls/pedals/pedal_input_panel.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "race/player.h"
#include "race/vehicle.h"

const char* PedalDashboard::GearLabel(int gear) {
    static const char* const kLabels[] = {"N", "1", "2", "3",  "4",  "5", "6",
                                          "7", "8", "9", "10", "11", "12"};
    // The range check guards the array: 0 gives "N", 12 gives "12", and -1 or 13 gives "?".
    return gear >= 0 && gear <= 12 ? kLabels[gear] : "?";
}

void PedalDashboard::LateUpdate() {
    if (pedals) {
        if (gasHeld && gasHeld->activeSelf() != pedals->gas) gasHeld->SetActive(pedals->gas);
        if (brakeHeld && brakeHeld->activeSelf() != pedals->brake)
            brakeHeld->SetActive(pedals->brake);
    }
    const Player* player = Player::instance;
    const Vehicle* car = player ? player->vehicle : nullptr;
    // Without a car the texts and the bar keep their last values.
    if (!car) return;
    // Rounds down, so 99.9 reads as 99.
    if (speedText) speedText->text = std::to_string(static_cast<int>(std::floor(car->KMh)));
    if (gearText) gearText->text = GearLabel(car->currentGear);
    if (revBar) revBar->SetFillAmount(player->devir);
}

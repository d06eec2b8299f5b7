#include "race/race_automation.h"

#include <string>

#include "race/player.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

std::string RaceAutomation::Shift(int gear) {
    Player* player = Player::instance;
    if (!player || !player->vehicle) return "shift: there is no player car in this scene";
    const int top = Player::TopGear();
    if (gear < 0 || gear > top)
        return "shift: gear " + std::to_string(gear) + " is outside 0.." + std::to_string(top) +
               " (0 is neutral; the gear knob's top gear is the transmission level + 5)";
    // The shift is the gate's, judged and timed as a slot tap is.
    return RaceScreens::Gate().ShiftTo(gear);
}

#pragma once
// What the automation protocol asks of the race: bots shift gears the way
// the gear gate does, and read the race's state. The app's command table
// calls these; they answer with plain values (an error text, a JSON text).
#include <string>

class RaceAutomation {
  public:
    // {"cmd":"shift","gear":G}: moves the player's gear the way the gear gate
    // does (neutral while the knob would travel, then the gear engages; on
    // level 1 the first shift starts the race). Empty on success, else the
    // reason: no player car, or G outside 0..the gear knob's top gear. A shift
    // while the race is neither BeforeStart nor Normal is ignored, as a tap is.
    static std::string Shift(int gear);
};

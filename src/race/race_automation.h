#pragma once
// What the automation protocol asks of the race: bots shift gears the way
// the gear gate does, and read the race's state. The app's command table
// calls these; they answer with plain values (an error text, JSON fields).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class RaceAutomation {
  public:
    // {"cmd":"shift","gear":G}: moves the player's gear the way the gear gate
    // does (neutral while the knob would travel, then the gear engages; on
    // level 1 the first shift starts the race). Empty on success, else the
    // reason: no player car, or G outside 0..the gear knob's top gear. A shift
    // while the race is neither BeforeStart nor Normal is ignored, as a tap is.
    // On success the command answers G: the gear engages 0.06 s (from
    // neutral) or 0.12 s (from a gear) later, the car in neutral meanwhile.
    // While the gear gate is on screen the knob makes the shift (hook `knobShift`).
    static std::string Shift(int gear);

    // The game fields of the `state` answer: gameState, the level counters,
    // player {name,kmh,gear,z,devir}, rivals [{name,kmh,gear,z,finished}],
    // finishZ and leaderboard (car names in finishing order); fields of
    // objects that do not exist are null.
    static nlohmann::ordered_json State();
    // The name of `LevelManager::gameState` while a race scene is loaded, else nothing.
    static std::optional<std::string> GameStateName();
};

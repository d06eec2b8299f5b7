#pragma once
// What the automation protocol asks of the race: bots shift gears the way
// the gear gate does, and read the race's state. The app's command table
// calls these; they answer with plain values (an error text, a state record).
#include <optional>
#include <string>
#include <vector>

// A car in the `state` answer; the speed and gear are missing on a car without a Vehicle.
struct RaceCarState {
    std::string name;
    std::optional<float> kmh;
    std::optional<int> gear;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // world position
};

struct RacePlayerState : RaceCarState {
    std::optional<float> devir;  // the rev gauge, 0..1; missing without a Player
    std::optional<int> car;      // the player car list entry the car was built from
};

struct RaceRivalState : RaceCarState {
    bool finished = false;  // its progress bar reached the finish
};

// The game fields of the `state` answer; what does not exist is missing.
struct RaceState {
    std::optional<std::string> gameState;  // the race's GameState name, while a race is loaded
    int level = 1, dragLevel = 1, bonusLevel = 1, onTheRunLevel = 1, eventLevel = 1;
    std::optional<RacePlayerState> player;
    std::vector<RaceRivalState> rivals;    // in spawn order
    std::optional<float> finishZ;          // world z of the finish, once the road is built
    std::vector<std::string> leaderboard;  // car names in finishing order
    // The environment applied (0 the level's own, 1..9) and the name of the sky drawn.
    std::optional<int> environment;
    std::optional<std::string> sky;
};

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

    // The game fields of the `state` answer: the level counters always, the
    // rest while a race scene is loaded.
    static RaceState State();
    // The name of `LevelManager::gameState` while a race scene is loaded, else nothing.
    static std::optional<std::string> GameStateName();
};

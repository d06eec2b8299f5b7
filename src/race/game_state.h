#pragma once
// The race state every per-frame behaviour of the race tests: race
// behaviour runs only in `Normal`. Stored in `LevelManager::gameState`.
#include <string_view>

enum class GameState {
    BeforeStart = 0,  // level built, start screen showing, nothing moves
    Normal = 1,       // the race runs
    KanEmme = 2,      // reserved: nothing sets it
    Victory = 3,      // the player finished first
    Failed = 4,       // the player finished behind a rival (or a timer ran out)
    Finish = 5,       // reserved: nothing sets it
    Pause = 6,        // frozen behind the engine-explosion panel
};

// "BeforeStart", "Normal", ... as the automation protocol spells them.
std::string_view GameStateName(GameState state);

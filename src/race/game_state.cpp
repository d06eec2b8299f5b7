/*
 * Maps each race state to a fixed text through a switch without a default case.
 */
#include "race/game_state.h"

std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::BeforeStart:
            return "BeforeStart";
        case GameState::Normal:
            return "Normal";
        case GameState::KanEmme:
            return "KanEmme";
        case GameState::Victory:
            return "Victory";
        case GameState::Failed:
            return "Failed";
        case GameState::Finish:
            return "Finish";
        case GameState::Pause:
            return "Pause";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

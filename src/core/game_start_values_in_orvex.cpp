/*
 * Resets two stored profile values, choosing one from the stored level.
 */
#include "core/game_start_values_in_orvex.h"

#include "core/game_manager.h"

void GameStartValuesInOrvex::Start() {
    GameManager::SetSessionStart(GameManager::Level() < 2 ? 1 : 0);
    GameManager::SetLastIntersititalShowTime(0.0f);
}

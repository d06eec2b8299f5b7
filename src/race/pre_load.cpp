#include "race/pre_load.h"

#include "core/game_manager.h"

void PreLoad::Start() {
    GameManager::SetSessionStart(0);
}

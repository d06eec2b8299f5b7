#include "race/pre_load.h"

#include "core/game_manager.h"
#include "engine/core/app_statics.h"

namespace {
// Only the application's first race scene clears the flag: clearing it at
// every reload would let the event popup open by itself after every race.
bool cleared = false;
const bool registered = engine::AppStatics::Register([] { cleared = false; });
}  // namespace

void PreLoad::Start() {
    if (cleared) return;
    cleared = true;
    GameManager::SetSessionStart(0);
}

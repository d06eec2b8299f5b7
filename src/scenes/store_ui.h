#pragma once
// The purchase manager and its buttons on the start screen, the local store's
// confirmation dialog above every panel, and the daily reminders.
#include "engine/core/game_object.h"

// `playArea` is the start screen the buttons sit on (they leave with it).
void BuildStoreUi(engine::GameObject* playArea);

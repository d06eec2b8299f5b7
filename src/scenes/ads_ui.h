#pragma once
// The ad facade of the race scene, the banner strip along the bottom of the
// canvas, and the overlay canvas that shows the house ads above every panel.
#include "engine/core/game_object.h"

// Builds them under `canvas` (the race scene's root canvas) and as new root objects.
void BuildAdsUi(engine::GameObject* canvas);

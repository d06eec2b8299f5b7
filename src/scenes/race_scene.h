#pragma once
// The race scene built in code: camera with the follow camera and its
// controller, light, the managers (profile, tuning table, level controller)
// and the canvas with the start screen, the countdown, the progress panel and
// the level strip. Object names are the UI paths of docs/ui-paths.md.
#include "engine/core/world.h"

// Builds the race scene into `world` (scene 0). When the start-up content
// check fails, the violations are logged and the scene holds only a message
// canvas: no race is built on broken content.
void BuildRaceScene(engine::World& world);

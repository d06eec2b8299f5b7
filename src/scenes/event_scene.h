#pragma once
// The event scene built in code (scene 1, after the race scene): the shared
// managers, camera, gear gate, nitro, countdown and level-end screens around
// the event's own start screen and two-lane race. Object names are the UI
// paths of docs/ui-paths.md.
#include "engine/core/world.h"

void BuildEventScene(engine::World& world);

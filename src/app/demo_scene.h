#pragma once
#include "engine/core/world.h"

namespace app {

// A small scene that shows the runtime working before the race exists: a
// canvas with a button and a label counting taps.
void BuildDemoScene(engine::World& world);

}  // namespace app

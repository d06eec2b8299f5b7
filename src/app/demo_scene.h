#pragma once
#include "engine/core/world.h"

namespace app {

// A small scene that shows the runtime working before the race exists: a
// canvas with a button and a label counting taps, over the physics demo: a
// car driven by a constant torque on a road with a ramp.
void BuildDemoScene(engine::World& world);

}  // namespace app

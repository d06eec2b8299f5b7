#pragma once
// The gear panel of the race scene: the gear gate (its four layouts with
// slots and knob, the tiptronic buttons), the hint finger and texts, and the
// rev counter, along the bottom of the canvas. Everything starts hidden; the
// start button shows the gate and the rev counter through the race's hooks.
namespace engine {
class GameObject;
}

// Builds the gear panel under `canvas` (the race scene's root canvas).
void BuildGearGateUi(engine::GameObject* canvas);

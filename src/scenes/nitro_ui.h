#pragma once
// The nitro's part of the race canvas: the switch (classic and new-style
// variants) with its gauge, the locked-nitro icon, the refill panel on the
// start screen, and the finish boost panel with its tap area and gauge.
namespace engine {
class GameObject;
}

// Builds them under `canvas` (the refill panel under its "PlayArea" start
// screen when there is one) and registers their sprite recipes.
void BuildNitroUi(engine::GameObject* canvas);

#pragma once
// The level-end screens of the race scene: the coin counter (CashPanel), the
// victory and failure screen (CompletePanel with its multiplier bar) and the
// engine-explosion panel (ExplodePanel). Object names are the UI paths of
// docs/ui-paths.md.
namespace engine {
class GameObject;
}

// Builds the three panels under the root canvas and registers their art and
// the warning flame's effect.
void BuildOutcomeUi(engine::GameObject* canvas);

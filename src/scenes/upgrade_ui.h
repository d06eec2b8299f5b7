#pragma once
// The upgrade tiles of the race scene's start screen: one tile per upgrade
// kind under Canvas/PlayArea/UpgradePanel, in the lower half above the start
// button, all hidden until the level is built (the panel shows the layout's
// tiles from level 2 on). Object names are the UI paths of docs/ui-paths.md.
namespace engine {
class GameObject;
}

// Builds the panel and its tiles on the start screen (the child PlayArea of `canvas`).
void BuildUpgradeUi(engine::GameObject* canvas);

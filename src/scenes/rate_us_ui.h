#pragma once
// The rate prompt of the race scene (Canvas/RateUs): five stars, continue,
// later and no-thanks, over the whole canvas. The level manager shows or
// hides it by the remote switch. Object names are the UI paths of docs/ui-paths.md.
namespace engine {
class GameObject;
}
class LevelManager;

// Builds it on `canvas` and links it to `level` as its rate-prompt entry.
void BuildRateUsUi(engine::GameObject* canvas, LevelManager* level);

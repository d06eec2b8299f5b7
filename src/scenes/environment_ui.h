#pragma once
// The environments on the race scene: the entry on the start screen
// (Canvas/PlayArea/EnvironmentEntry/EnvironmentButton), the environment screen
// (Canvas/EnvironmentScreen: a tile per environment, the winter tile, the
// close button), the card that offers one environment (Canvas/PlayArea/EnviromentPopup),
// the snow trail switch and car 33's own sky. Object names are the UI paths
// of docs/ui-paths.md. Needs the start screen and the camera built first.
namespace engine {
class GameObject;
}

void BuildEnvironmentUi(engine::GameObject* canvas);

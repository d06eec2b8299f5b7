#pragma once
// The parts of the race scene the event scene is built from as well: the
// managers, the camera, the progress panel and the start countdown.
namespace engine {
class GameObject;
class Skybox;
}  // namespace engine

namespace race_scene_parts {
void Managers();
engine::Skybox* Camera();
void ProgressPanel(engine::GameObject* canvas);
void Countdown(engine::GameObject* canvas);
}  // namespace race_scene_parts

#pragma once
namespace engine {
class GameObject;
}

// The timed event's entry on the race scene: the event button with its
// countdown under `startScreen`, and its popup under `canvas`.
void BuildEventPanelUi(engine::GameObject* canvas, engine::GameObject* startScreen);

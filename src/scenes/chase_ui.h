#pragma once
namespace engine {
class GameObject;
}

// The chase mode's screens on the race canvas: the start-screen entry (chase
// button, locked badge, back button) under `startScreen`, the offer popup, the
// claim panel and the chase clock under `canvas`.
void BuildChaseUi(engine::GameObject* canvas, engine::GameObject* startScreen);

#pragma once
// The car offers' screens: the new-car panel over the level-end screen
// (Canvas/NewCarPanel), the try-this-car popup (Canvas/TryThisCar), the
// special car's start-screen button and popup (Canvas/PlayArea/SpecialCar,
// Canvas/SpecialCarPopup), and the car-29 tile the classic shop places.
// Object names are the UI paths of docs/ui-paths.md.
namespace engine {
class GameObject;
}

// The new-car panel; in the event scene its close button is the event's closer.
void BuildNewCarPanelUi(engine::GameObject* canvas, bool eventScene);
// The try-this-car popup. Needs the level controller (it respawns the car).
void BuildTryThisCarUi(engine::GameObject* canvas);
// The special car's button on the start screen `startScreen` and its popup on `canvas`.
void BuildSpecialCarUi(engine::GameObject* canvas, engine::GameObject* startScreen);
// The stand-alone car-29 tile under `parent` (the classic shop's unique page).
engine::GameObject* BuildUnicControlTile(engine::GameObject* parent);

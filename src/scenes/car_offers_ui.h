#pragma once
// The car offers' screens: the new-car panel over the level-end screen
// (Canvas/NewCarPanel), the try-this-car popup (Canvas/TryThisCar), the
// special car's start-screen button and popup (Canvas/PlayArea/SpecialCar,
// Canvas/SpecialCarPopup), and the car-29 tile the classic shop places.
// Object names are the UI paths of docs/ui-paths.md.
#include "engine/math/vector2.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine
class ShopHUD;
class UnicControl;

// The new-car panel; in the event scene its close button is the event's closer.
void BuildNewCarPanelUi(engine::GameObject* canvas, bool eventScene);
// The try-this-car popup. Needs the level controller (it respawns the car).
void BuildTryThisCarUi(engine::GameObject* canvas);
// The special car's button on the start screen `startScreen` and its popup on `canvas`.
void BuildSpecialCarUi(engine::GameObject* canvas, engine::GameObject* startScreen);
// The car's model the car-29 tile shows: its showroom holder and the body's renderer.
struct UnicControlModel {
    engine::GameObject* holder = nullptr;
    engine::MeshRenderer* body = nullptr;
};
// The stand-alone car-29 tile under `parent` (the classic shop's unique page
// list, `hud` its shop), at `position` (anchored to the list's top) and `size`.
UnicControl* BuildUnicControlTile(engine::GameObject* parent, ShopHUD* hud,
                                  engine::Vector2 position, engine::Vector2 size,
                                  const UnicControlModel& model);

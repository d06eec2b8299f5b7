#pragma once
// The ad-free zone of the race scene: its button and countdown on the start
// screen (Canvas/PlayArea/AdFreeZone, Canvas/PlayArea/AdFreeTimer), the
// popup over the whole canvas (Canvas/AdFreePopup), and the clocks that time
// it (ControllerTime, TimeDebug). Object names are the UI paths of docs/ui-paths.md.
namespace engine {
class GameObject;
}

// Builds them on `canvas`, whose child PlayArea is the start screen.
void BuildAdFreeZoneUi(engine::GameObject* canvas);

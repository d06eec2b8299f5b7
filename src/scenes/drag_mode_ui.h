#pragma once
// The drag race's screens on the race scene: the entry on the start screen
// (Canvas/PlayArea/DragEntry: drag button, back button, locked and completed
// badges), the progress map over the start screen (Canvas/PlayArea/DragMap)
// and the between-levels offer (Canvas/DragModePopup). Object names are the
// UI paths of docs/ui-paths.md. Needs the start screen and the camera built first.
namespace engine {
class GameObject;
}

void BuildDragModeUi(engine::GameObject* canvas);

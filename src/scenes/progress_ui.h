#pragma once
namespace engine {
class GameObject;
}

// The race's progress panel with the player's row; rivals' rows come from the
// "Other/SliderArea" template, registered here.
void BuildProgressPanel(engine::GameObject* canvas);
void RegisterProgressRow();

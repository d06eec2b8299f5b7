#pragma once
// The wheel selector of wheel-transformation levels, built into the race
// scene's canvas: the panel with its three level variants (three slots as
// buttons, track points, highlights, knob, hint finger and hint), the "Shift"
// feedback object with its perfect and late labels, and the freeze overlay.
// Also registers the car decorator that gives the player car its terrain parts.
// Object names are the UI paths of docs/ui-paths.md.
namespace engine {
class GameObject;
}

void BuildWheelSelectorUI(engine::GameObject* canvas);

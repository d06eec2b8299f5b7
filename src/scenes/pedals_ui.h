#pragma once
// The pedal panel, the gearbox brake button and their hints on the race
// canvas; the brake lamps and ground contacts of the player's car; the tumble
// trigger of balance roads. Paths and handlers: docs/ui-paths.md, "Pedals and
// brake button".
namespace engine {
class GameObject;
}

void BuildPedalsUi(engine::GameObject* canvas);

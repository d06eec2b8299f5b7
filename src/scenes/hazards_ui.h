#pragma once
// The hazards and pickups of the race scene: the trap obstacles on every
// lane of the road, the key and coin spawners, the player car's trap and roof
// sensors, the small part behaviours of the cars, and the interface scaler of
// the main canvas.
namespace content {
struct TrapRecord;
}
namespace engine {
class GameObject;
}
class NewTrapController;

// Puts the interface scaler on `canvas` and registers the road and car
// decorators that dress every road piece and car the race builds.
void BuildHazards(engine::GameObject* canvas);

// Turns a trap marker (tag "Traps", named by `trap`) into its obstacle: a
// low-poly mesh by kind, a box trigger and, for the newer kind, the arming
// animation that moves the trap and switches it through its controller.
// Returns that controller; null for a trap of the older kind (always armed).
NewTrapController* DressTrap(engine::GameObject* marker, const content::TrapRecord& trap);

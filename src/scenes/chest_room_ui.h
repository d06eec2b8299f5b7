#pragma once
// The chest keys' screens on the race scene: the key row of the race screen
// (Canvas/ChestKeys, `ChestKeyUI`) and the chest room (Canvas/ChestRoom,
// `KeyPanelController`, its nine chests `ChestButton` under Room/Chests),
// which the victory screen opens as its chest offer. Object names are the UI
// paths of docs/ui-paths.md. Needs the level-end screens and the coin
// counter built first: the room draws over the victory screen and under the
// coin counter its coins fly to.
namespace engine {
class GameObject;
}

void BuildChestRoomUi(engine::GameObject* canvas);

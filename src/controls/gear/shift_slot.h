#pragma once
// One slot of the gear gate: the gear it engages. The slot's button sends
// its pointer-down here (the player's tap); the knob decides what it does.
#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class ShiftSlot : public engine::Component {
  public:
    int index = 0;  // the gear it engages; 0 is neutral
    // Kept for the scene data; no behaviour reads them.
    bool isActivated = false;
    std::vector<engine::GameObject*> gidilebilecekYollar;

    // The player's tap on this slot, handed to the knob on screen.
    void Press();
};

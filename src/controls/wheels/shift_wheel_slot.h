#pragma once
// One slot of the wheel selector. Its button's pointer-down is the player's
// tap: it selects the slot's wheel set (see OnPress).
#include <vector>

#include "engine/core/component.h"

class shiftWheelSlot : public engine::Behaviour {
  public:
    static constexpr int kNormal = 1;
    static constexpr int kWater = 2;
    static constexpr int kIce = 3;

    int index = kNormal;  // 1 normal wheels, 2 water wheels, 3 ice wheels
    // Declared for the scene data; no behaviour.
    bool isActivated = false;
    std::vector<shiftWheelSlot*> gidilebilecekYollar;

    // The tap. Counts only before or during the race and on a slot that is not
    // the selected one; then the change sound, the switch animations and
    // effects, the knob's move, and on level 1 the start of the race.
    void OnPress();
};

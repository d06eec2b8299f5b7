#pragma once
// A block of the finish ramp, behind the finish line: the reward multiplier
// of the place where the winner stops, and its confetti.
#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class FinishBlock : public engine::Behaviour {
  public:
    int factor = 1;  // reward multiplier, rising along the ramp
    engine::GameObject* confettiMom =
        nullptr;  // holder of the ramp's confetti effects, 2 per factor

    // Plays the confetti children 2·factor − 2 and 2·factor − 1 of `confettiMom`.
    void ConfettiFire();
};

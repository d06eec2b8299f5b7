#pragma once
#include "engine/core/component.h"

// Sets two profile values back on its first frame: the session-start flag
// (1 for a player still below level 2, else 0) and the time of the last
// interstitial (0, as the real-time clock restarts with the application).
class GameStartValuesInOrvex : public engine::Behaviour {
  protected:
    void Start() override;
};

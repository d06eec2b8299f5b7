#pragma once
// Keeps its object unrotated in the world while its parent moves (the name
// label over a car stays upright when the car pitches or rolls).
#include "engine/core/component.h"

class rotationstabil : public engine::Behaviour {
  protected:
    void Update() override;
};

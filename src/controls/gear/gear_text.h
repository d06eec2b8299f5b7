#pragma once
// The label over the gear gate; it shows the remote `gearText` string.
#include "engine/core/component.h"

class GearText : public engine::Behaviour {
  protected:
    void Awake() override;
};

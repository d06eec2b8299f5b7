#pragma once
// Marks the session as started once the application's first race scene has shown its first frame.
#include "engine/core/component.h"

class PreLoad : public engine::Behaviour {
  protected:
    void Start() override;  // SessionStart = 0
};

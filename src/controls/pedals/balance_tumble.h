#pragma once
// A trigger volume on the balance road: whatever enters it raises the shared
// flag that lets the balance hint show. The flag outlives scene reloads.
#include "engine/core/component.h"

class tumble : public engine::Behaviour {
  public:
    static bool tutorialtrigger;

    void OnTriggerEnter(engine::Collider* other) override;
};
